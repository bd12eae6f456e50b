// Names in any script, letter for letter, through the host's own windows: a file in a
// folder with such letters opened and saved through the file dialogs, its names in the
// explorer, the title and the status bar, typed into the Rename, Group, Named Selection Set
// and Node Properties prompts (as a user types, in UTF-16), made unique on import from the
// real names only, and drawn as glyphs by the viewport.
#include "AppFixture.h"

#include "HostSdk.h"
#include "commands/HostCommands.h"
#include "windows/resource.h"

#include <algorithm>
#include <fstream>

using namespace apptest;
using namespace scenehost;
using hostcore::HostNode;
using hostcore::Scene;

namespace {

// Cyrillic, Chinese, Japanese, Greek, accented Latin, an emoji, and what a lossy code page
// would have made of any of them.
const std::vector<std::string> kNames = {"\u041a\u0443\u04311", "\u4e2d\u56fd\u83dc", "\u30ad\u30e5\u30fc\u30d6",
                                         "\u03ba\u03cd\u03b2\u03bf\u03c2", "W\u00fcrfel", "\U0001F3A9 Hat", "???"};

std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
    return wide;
}

// What a window shows, read in UTF-16 as the screen has it.
std::string ShownText(HWND window) {
    std::wstring wide(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    wide.resize(static_cast<size_t>(GetWindowTextW(window, &wide[0], static_cast<int>(wide.size()))));
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], n, nullptr, nullptr);
    return text;
}

HWND NameBox(HWND dialog) {
    for (int id : {0x47c /* cmb13 */, 0x480 /* edt1 */})
        if (HWND box = GetDlgItem(dialog, id)) return box;
    return nullptr;
}

// Answers a file dialog with a path typed into its name box.
std::function<void(HWND)> TypePath(const std::string& path) {
    return [path](HWND dialog) {
        SetWindowTextW(NameBox(dialog), Wide(path).c_str());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
}

// Answers a text prompt: what it proposed is kept in *shown, the new text is typed.
std::function<void(HWND)> TypeName(int box, const std::string& name, std::string* shown) {
    return [=](HWND dialog) {
        *shown = ShownText(GetDlgItem(dialog, box));
        SetDlgItemTextW(dialog, box, Wide(name).c_str());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
}

void SelectOnly(const std::vector<std::string>& names) {
    std::vector<HostNode*> nodes;
    for (const std::string& name : names) nodes.push_back(Scene::Get().FindByName(name));
    Scene::Get().ClearSelection();
    Scene::Get().Select(nodes, true);
}

std::vector<std::string> TopLevelNames() {
    std::vector<std::string> names;
    for (HostNode* n : Scene::Get().Root()->Children()) names.push_back(n->Name());
    return names;
}

}  // namespace

TEST_F(AppTest, NamesInAnyScriptThroughFileDialogsPanesAndPrompts) {
    const std::string folder = TempPath("Szenen \u00dcber \u4e2d\u56fd");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string gltf = folder + "\\\u5834\u9762.gltf", saved = folder + "\\\u0441\u0446\u0435\u043d\u0430.json";
    {
        std::ofstream out(gltf, std::ios::binary);
        out << R"({"asset": {"version": "2.0"}, "nodes": [)";
        for (size_t i = 0; i < kNames.size(); ++i) out << (i ? ", " : "") << "{\"name\": \"" << kNames[i] << "\"}";
        out << "]}";
    }

    ModalAnswer open("Open", TypePath(gltf));
    Command(IDM_FILE_OPEN);
    ASSERT_TRUE(open.Answered());
    Pump();
    ASSERT_EQ(TopLevelNames(), kNames);
    for (const std::string& name : kNames) EXPECT_EQ(Main().Explorer().ItemText(Scene::Get().FindByName(name)), name);
    EXPECT_EQ(ShownText(app->MainWindowHandle()), "scenehost - \u5834\u9762.gltf");
    EXPECT_EQ(StatusText(Main().StatusBar(), 0).rfind("Loaded \u5834\u9762.gltf: 7 nodes", 0), 0u)
        << StatusText(Main().StatusBar(), 0);

    // Saved and opened again through the dialogs: the file holds the names as they are.
    ModalAnswer saveAs("Save As", TypePath(saved));
    Command(IDM_FILE_SAVE_AS);
    ASSERT_TRUE(saveAs.Answered());
    const std::string text = ReadFile(saved);
    for (const std::string& name : kNames) EXPECT_NE(text.find("\"" + name + "\""), std::string::npos) << name;
    Command(IDM_FILE_NEW);
    ModalAnswer reopen("Open", TypePath(saved));
    Command(IDM_FILE_OPEN);
    ASSERT_TRUE(reopen.Answered());
    ASSERT_EQ(TopLevelNames(), kNames);

    // Imported beside themselves: each copy is made unique from the real names, "???"
    // among them, and nothing else changes.
    ModalAnswer import("Import", TypePath(gltf));
    Command(IDM_FILE_IMPORT_GLTF);
    ASSERT_TRUE(import.Answered());
    std::vector<std::string> expected = kNames;
    for (const std::string& name : kNames) expected.push_back(name + "_2");
    EXPECT_EQ(TopLevelNames(), expected);

    std::string shown;
    SelectOnly({kNames[3]});
    ModalAnswer rename("Rename", TypeName(IDC_PROMPT_TEXT, "\u039a\u03cd\u03b2\u03bf\u03c2 \u2713", &shown));
    Command(IDM_EDIT_RENAME);
    ASSERT_TRUE(rename.Answered());
    EXPECT_EQ(shown, kNames[3]);
    HostNode* renamed = Scene::Get().FindByName("\u039a\u03cd\u03b2\u03bf\u03c2 \u2713");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(Main().Explorer().ItemText(renamed), renamed->Name());

    SelectOnly({kNames[6], kNames[5]});
    ModalAnswer set("Named Selection Set", TypeName(IDC_PROMPT_TEXT, "\u041d\u0430\u0431\u043e\u0440", &shown));
    Command(IDM_SELECTION_CREATE_SET);
    ASSERT_TRUE(set.Answered());
    ASSERT_EQ(Scene::Get().NamedSetCount(), 1);
    EXPECT_EQ(Scene::Get().NamedSetName(0), "\u041d\u0430\u0431\u043e\u0440");

    ModalAnswer group("Group", TypeName(IDC_PROMPT_TEXT, "\u0413\u0440\u0443\u043f\u043f\u0430 \u7ec4", &shown));
    Command(IDM_GROUP_GROUP);
    ASSERT_TRUE(group.Answered());
    HostNode* head = Scene::Get().FindByName("\u0413\u0440\u0443\u043f\u043f\u0430 \u7ec4");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(Scene::Get().FindByName(kNames[6])->Parent(), head);

    SelectOnly({kNames[4]});
    ModalAnswer properties("Node Properties", TypeName(IDC_PROP_NAME, "W\u00fcrfel \u2460", &shown));
    GetCOREInterface()->RunCommand(HOST_COMMAND_NODE_PROPERTIES);
    ASSERT_TRUE(properties.Answered());
    EXPECT_EQ(shown, kNames[4]);
    EXPECT_NE(Scene::Get().FindByName("W\u00fcrfel \u2460"), nullptr);

    // A name taken is told with the name as it is.
    SelectOnly({kNames[0]});
    ModalAnswer taken("Rename", TypeName(IDC_PROMPT_TEXT, kNames[1], &shown));
    ModalAnswer told("scenehost", ModalAnswer::Press(IDOK));
    Command(IDM_EDIT_RENAME);
    EXPECT_EQ(told.Text(), "A node named \"" + kNames[1] + "\" already exists.");

    DeleteFileA(gltf.c_str());
    DeleteFileA(saved.c_str());
    RemoveDirectoryA(folder.c_str());
}

// The explorer draws its rows itself, from the node's name: a long name of several-byte
// characters is shown whole, never cut inside a character.
TEST_F(AppTest, TheExplorerShowsALongNameWhole) {
    std::string name;
    for (int i = 0; i < 400; ++i) name += i % 2 ? "\u4e2d" : "\U0001F3A9";
    HostNode* node = Make(name);
    Pump();
    EXPECT_EQ(Main().Explorer().ItemText(node), name);
}

// The viewport draws the glyphs of a name: "中国菜" shows neither as "???" nor as the empty
// boxes of characters no font has (private-use ones), and an emoji leaves the rest drawn.
TEST_F(AppTest, TheViewportDrawsGlyphsOfEveryScript) {
    const auto pixelsOf = [this](const std::string& name) {
        Scene::Get().Reset();
        Pump();
        Scene::Get().SetWireColor(Make(name), RGB(255, 255, 255));
        return ClientPixels(Main().Viewport().Window(), true);
    };
    const std::vector<COLORREF> chinese = pixelsOf("\u4e2d\u56fd\u83dc");
    EXPECT_NE(chinese, pixelsOf("???"));
    EXPECT_NE(chinese, pixelsOf("\uE000\uE001\uE002"));
    EXPECT_NE(pixelsOf("\U0001F3A9 Hat"), pixelsOf("\U0001F3A9"));
}
