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

std::string WriteGltf(const std::string& name, const std::string& nodes) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << R"({"asset": {"version": "2.0"}, "nodes": )" << nodes << "}";
    return path;
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

std::vector<std::string> TopLevelNames(const json& dump) {
    return dump["scene"]["nodes"][0]["children"].get<std::vector<std::string>>();
}

}  // namespace

using DocumentScriptTest = AutomationTest;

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

TEST_F(DocumentScriptTest, ImportAddsTheFilesNodesAsOneUndoEntry) {
    const std::string gltf =
        WriteGltf("imported.gltf", R"([{"name": "Box"}, {"name": "Lamp", "children": [2]}, {"name": "Bulb"}])");
    const json before = RunAndDump("new\ncreate geometry Box\ncreate helper Lamp_2");
    const json imported = RunAndDump("import " + Quote(gltf));
    EXPECT_EQ(TopLevelNames(imported), (std::vector<std::string>{"Box", "Lamp_2", "Box_2", "Lamp"}));
    EXPECT_EQ(imported["scene"]["undo"].back(), "Import " + FileName(gltf));
    EXPECT_EQ(imported["scene"]["undo"].size(), before["scene"]["undo"].size() + 1);
    EXPECT_EQ(imported["scene"]["modified"], true);
    EXPECT_EQ(imported["scene"]["title"], "scenehost - Untitled*");  // the document is still the scene's own

    const json undone = RunAndDump("undo");
    EXPECT_EQ(undone["scene"]["nodes"], before["scene"]["nodes"]);
    const json redone = RunAndDump("redo");
    EXPECT_EQ(redone["scene"]["nodes"], imported["scene"]["nodes"]);

    // Twice: the second copy's names are made unique too.
    const json again = RunAndDump("import " + Quote(gltf));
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
    const auto counts = [this] {
        char text[128] = "";
        SendMessageA(app->Main().StatusBar(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    ASSERT_EQ(Run("new\ncreate geometry A\ncreate geometry B\nselect A B"), 0);
    EXPECT_EQ(counts(), "2 nodes, 2 selected");
    ASSERT_EQ(Run("select B"), 0);
    EXPECT_EQ(counts(), "2 nodes, 1 selected");
    ASSERT_EQ(Run("clear-selection"), 0);
    EXPECT_EQ(counts(), "2 nodes, 0 selected");
}
