// The document through scripts: the modified mark and the title follow the undo history's
// position (undoing back to what was saved or opened clears the mark); a glTF file opens
// unmodified under its own name; import adds a glTF file's nodes as one undo entry with
// names made unique against the scene's.
#include "AutomationFixture.h"

#include "windows/MainWindow.h"

#include <commctrl.h>
#include <cstdlib>
#include <cstring>
#include <fstream>

using automationtest::AutomationTest;
using automationtest::Quote;
using automationtest::TempPath;
using nlohmann::json;

namespace {

// The nodes are given as the text of a JSON array. The stream is a temporary that closes at the
// end of its statement, so the file is complete before its path is returned.
std::string WriteGltf(const std::string& name, const std::string& nodes) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << R"({"asset": {"version": "2.0"}, "nodes": )" << nodes << "}";
    return path;
}

// Without a backslash, npos + 1 wraps to 0 and the whole string is the name.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// The first node of the dump is the root, so its children are the top level of the scene.
std::vector<std::string> TopLevelNames(const json& dump) {
    return dump["scene"]["nodes"][0]["children"].get<std::vector<std::string>>();
}

}  // namespace

using DocumentScriptTest = AutomationTest;

// The steps run in order on one document, each starting from the state the last one left, so a
// step cannot be moved or removed alone. After the save, one undo takes back the rename and
// reaches the saved state, so the mark goes. A second undo passes that state and the mark returns,
// and a redo clears it again.
TEST_F(DocumentScriptTest, TheModifiedMarkFollowsTheUndoPosition) {
    const std::string saved = TempPath("marked.json");
    const std::string gltf = WriteGltf("opened.gltf", R"([{"name": "Opened"}])");
    const struct {
        std::string line;
        bool modified;
        std::string title;
    } steps[] = {
        {"new", false, "Untitled"},
        {"create geometry Box", true, "Untitled*"},
        {"undo", false, "Untitled"},
        {"redo", true, "Untitled*"},
        {"save " + Quote(saved), false, FileName(saved)},
        {"rename Box Crate", true, FileName(saved) + "*"},
        {"undo", false, FileName(saved)},
        {"undo", true, FileName(saved) + "*"},  // before what was saved
        {"redo", false, FileName(saved)},
        {"hold begin\ncreate helper Held", true, FileName(saved) + "*"},
        {"hold cancel", false, FileName(saved)},
        {"load " + Quote(gltf), false, FileName(gltf)},
        {"create light Lamp", true, FileName(gltf) + "*"},
        {"undo", false, FileName(gltf)},
    };
    for (const auto& step : steps) {
        const json dump = RunAndDump(step.line);
        EXPECT_EQ(dump["scene"]["modified"], step.modified) << step.line;
        EXPECT_EQ(dump["scene"]["title"], "scenehost - " + step.title) << step.line;
    }
    DeleteFileA(saved.c_str());
    DeleteFileA(gltf.c_str());
}

// "Lamp" keeps its name because only "Lamp_2" is taken, while "Box" becomes "Box_2". "Bulb" is
// missing from the top level because the file makes it a child of "Lamp" through index 2.
TEST_F(DocumentScriptTest, ImportAddsTheFilesNodesAsOneUndoEntry) {
    const std::string gltf =
        WriteGltf("imported.gltf", R"([{"name": "Box"}, {"name": "Lamp", "children": [2]}, {"name": "Bulb"}])");
    const json before = RunAndDump("new\ncreate geometry Box\ncreate helper Lamp_2");
    const json imported = RunAndDump("import " + Quote(gltf));
    EXPECT_EQ(TopLevelNames(imported), (std::vector<std::string>{"Box", "Lamp_2", "Box_2", "Lamp"}));
    EXPECT_EQ(imported["scene"]["undo"].back(), "Import " + FileName(gltf));
    // Three nodes come in, yet the undo list grows by one, so a single undo removes them all.
    EXPECT_EQ(imported["scene"]["undo"].size(), before["scene"]["undo"].size() + 1);
    EXPECT_EQ(imported["scene"]["modified"], true);
    EXPECT_EQ(imported["scene"]["title"], "scenehost - Untitled*");  // the document is still the scene's own

    // Compares the complete node lists, so undo and redo must restore every dumped property and
    // not only the names.
    const json undone = RunAndDump("undo");
    EXPECT_EQ(undone["scene"]["nodes"], before["scene"]["nodes"]);
    const json redone = RunAndDump("redo");
    EXPECT_EQ(redone["scene"]["nodes"], imported["scene"]["nodes"]);

    // Twice: the second copy's names are made unique too.
    const json again = RunAndDump("import " + Quote(gltf));
    // Box and Box_2 are taken by now, which gives Box_3; Lamp and Lamp_2 are taken too, which
    // gives Lamp_3.
    EXPECT_EQ(TopLevelNames(again), (std::vector<std::string>{"Box", "Lamp_2", "Box_2", "Lamp", "Box_3", "Lamp_3"}));
    DeleteFileA(gltf.c_str());
}

// A native scene file merges like any other, and its nodes keep their app data (a plug-in's
// chunks travel with them).
TEST_F(DocumentScriptTest, ImportOfASceneFileMergesItsNodesWithTheirAppData) {
    const std::string native = TempPath("imported.json");
    RunAndDump("new\ncreate geometry Box\ncreate helper Lamp Box");
    const Class_ID key(0x1234, 0x5678);
    void* block = std::malloc(3);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 3);
    hostcore::Scene::Get().FindByName("Box")->AddAppDataChunk(key, 0x1020, 7, 3, block);
    RunAndDump("save " + Quote(native));

    const json imported = RunAndDump("new\ncreate geometry Box\nimport " + Quote(native));
    EXPECT_EQ(TopLevelNames(imported), (std::vector<std::string>{"Box", "Box_2"}));
    EXPECT_EQ(imported["scene"]["undo"].back(), "Import " + FileName(native));
    hostcore::HostNode* merged = hostcore::Scene::Get().FindByName("Box_2");
    ASSERT_NE(merged, nullptr);
    AppDataChunk* chunk = merged->GetAppDataChunk(key, 0x1020, 7);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(chunk->data), chunk->length), "abc");
    EXPECT_EQ(hostcore::Scene::Get().FindByName("Box")->GetAppDataChunk(key, 0x1020, 7), nullptr);
    ASSERT_EQ(merged->NumberOfChildren(), 1);
    EXPECT_STREQ(merged->GetChildNode(0)->GetName(), "Lamp");
    DeleteFileA(native.c_str());
}

// Names in any script keep every letter through a script's load, dump, save, load,
// import, rename, group and named set, under a folder whose name has such letters; the
// literal "???" stays itself beside them, and the copies an import makes are named from
// the real names.
TEST_F(DocumentScriptTest, NamesInAnyScriptKeepEveryLetter) {
    const std::vector<std::string> names = {"\u041a\u0443\u04311", "\u4e2d\u56fd\u83dc", "\u30ad\u30e5\u30fc\u30d6",
                                            "\u03ba\u03cd\u03b2\u03bf\u03c2", "W\u00fcrfel", "\U0001F3A9 Hat", "???"};
    const std::string folder = TempPath("\u00e9t\u00e9 \u590f");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string nodes = "[";
    for (size_t i = 0; i < names.size(); ++i)
        nodes += (i ? ", " : "") + json{{"name", names[i]}}.dump();
    nodes += "]";
    const std::string gltf = folder + "\\\u5834\u9762.gltf", saved = folder + "\\\u0441\u0446\u0435\u043d\u0430.json";
    std::ofstream(gltf, std::ios::binary) << R"({"asset": {"version": "2.0"}, "nodes": )" << nodes << "}";

    const json loaded = RunAndDump("load " + Quote(gltf));
    EXPECT_EQ(TopLevelNames(loaded), names);
    EXPECT_EQ(loaded["scene"]["title"], "scenehost - \u5834\u9762.gltf");
    const json reloaded = RunAndDump("save " + Quote(saved) + "\nnew\nload " + Quote(saved));
    EXPECT_EQ(reloaded["scene"]["nodes"], loaded["scene"]["nodes"]);

    std::vector<std::string> twice = names;
    for (const std::string& name : names) twice.push_back(name + "_2");
    EXPECT_EQ(TopLevelNames(RunAndDump("import " + Quote(gltf))), twice);

    const std::string group = "\u0393\u03ba\u03c1\u03bf\u03c5\u03c0", disc = "\u0414\u0438\u0441\u043a",
                      set = "\u041d\u0430\u0431\u043e\u0440";
    const json edited = RunAndDump("undo\nrename " + names[1] + " " + Quote(names[1] + " \u2713") + "\ncreate helper " +
                                   disc + " " + names[0] + "\ngroup " + names[3] + " " + names[6] + " as " + group +
                                   "\nnamed-set " + set + " " + Quote(names[5]) + " " + disc + "\nmaterial " + disc +
                                   " \u041b\u0430\u0442\u0443\u043d\u044c ff8000");
    EXPECT_EQ(TopLevelNames(edited),
              (std::vector<std::string>{names[0], names[1] + " \u2713", names[2], names[4], names[5], group}));
    ASSERT_EQ(edited["scene"]["namedSets"].size(), 1u);
    EXPECT_EQ(edited["scene"]["namedSets"][0], (json{{"name", set}, {"nodes", {names[5], disc}}}));
    const json again = RunAndDump("save " + Quote(saved) + "\nnew\nload " + Quote(saved));
    const std::string file = automationtest::ReadFile(saved);
    EXPECT_NE(file.find("\"\u041b\u0430\u0442\u0443\u043d\u044c\""), std::string::npos) << "the material's name";
    EXPECT_EQ(again["scene"]["nodes"], edited["scene"]["nodes"]);
    EXPECT_EQ(again["scene"]["namedSets"], edited["scene"]["namedSets"]);
    DeleteFileA(gltf.c_str());
    DeleteFileA(saved.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST_F(DocumentScriptTest, ImportRefusesWhatItCannotReadAndLeavesTheSceneAlone) {
    const std::string native = TempPath("saved-first.json");
    const std::string broken = WriteGltf("broken.gltf", R"([{"name": 7}])");
    const json before = RunAndDump("new\ncreate geometry Box\nsave " + Quote(native));
    const struct {
        std::string path, error;
    } cases[] = {
        {broken, broken + ": nodes[0].name: expected a string, found an integer"},
        {TempPath("missing.gltf"), TempPath("missing.gltf") + ": cannot open the file"},
    };
    for (const auto& c : cases) {
        int code = 0;
        const json after = RunAndDump("import " + Quote(c.path), &code);
        EXPECT_EQ(code, 1) << c.path;
        EXPECT_NE(LogText().find("test.script:1: " + c.error), std::string::npos) << c.error << "\n" << LogText();
        EXPECT_EQ(after["scene"]["nodes"], before["scene"]["nodes"]) << c.path;
        EXPECT_EQ(after["scene"]["undo"], before["scene"]["undo"]) << c.path;
        EXPECT_EQ(after["scene"]["modified"], false) << c.path;
    }
    DeleteFileA(native.c_str());
    DeleteFileA(broken.c_str());
}

// A script's selection shows in the status bar as the explorer's clicks do.
TEST_F(DocumentScriptTest, AScriptsSelectionShowsInTheStatusBar) {
    // Parts count from 0, so this reads the second one. SB_GETTEXTA is not told the size of the
    // buffer, which therefore has to be large enough for the whole text.
    const auto counts = [this] {
        char text[128] = "";
        SendMessageA(app->Main().StatusBar(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    // The count leaves out the root node: two created nodes read as 2. The bar must be up to date
    // when Run returns, as the test handles no messages in between.
    ASSERT_EQ(Run("new\ncreate geometry A\ncreate geometry B\nselect A B"), 0);
    EXPECT_EQ(counts(), "2 nodes, 2 selected");
    // Selecting replaces the earlier selection, so the count falls from 2 to 1.
    ASSERT_EQ(Run("select B"), 0);
    EXPECT_EQ(counts(), "2 nodes, 1 selected");
    ASSERT_EQ(Run("clear-selection"), 0);
    EXPECT_EQ(counts(), "2 nodes, 0 selected");
}
