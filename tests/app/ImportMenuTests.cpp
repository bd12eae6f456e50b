// File > Import and File > Open read the formats Assimp knows through the file dialog as
// they read glTF: Import adds the file's nodes to the scene as an unsaved change; Open
// makes the file's scene the document, unmodified, with no native file behind it.
#include "AppFixture.h"

#include "commands/HostCommands.h"

#include <dlgs.h>

using namespace apptest;
using namespace scenehost;
using hostcore::HostNode;
using hostcore::Scene;

namespace {

// The file dialog answered with a path typed into its file name box.
std::function<void(HWND)> Choose(const std::string& path) {
    return [path](HWND dialog) {
        for (int box : {cmb13, edt1})
            if (HWND control = GetDlgItem(dialog, box)) SetWindowTextA(control, path.c_str());
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

}  // namespace

// Import adds a file's nodes to the scene as one undoable step; Open makes a file the
// scene, unmodified until it is edited, saved elsewhere in the native format.
TEST_F(AppTest, ImportAndOpenReadAssimpFormatsThroughTheFileDialog) {
    Make("Before01");
    const size_t before = Scene::Get().NodeCount();
    {
        ModalAnswer choose("Import", Choose("Z:\\usr\\share\\assimp\\models\\X\\Testwuson.X"));
        Command(IDM_FILE_IMPORT_GLTF);
        ASSERT_TRUE(choose.Answered());
    }
    EXPECT_NE(Scene::Get().FindByName("Before01"), nullptr) << "the scene stays";
    EXPECT_GT(Scene::Get().NodeCount(), before);
    EXPECT_TRUE(app->IsDirty());
    HostNode* imported = Scene::Get().Root()->Children().back();
    EXPECT_GE(Main().Explorer().RowOf(imported), 0);

    const std::string fbx = "Z:\\usr\\share\\assimp\\models\\FBX\\cubes_with_names.fbx";
    ModalAnswer discard("scenehost", ModalAnswer::Press(IDNO));
    ModalAnswer choose("Open", Choose(fbx));
    Command(IDM_FILE_OPEN);
    ASSERT_TRUE(discard.Answered());
    ASSERT_TRUE(choose.Answered());
    EXPECT_EQ(Scene::Get().FindByName("Before01"), nullptr);
    EXPECT_GT(Scene::Get().NodeCount(), 2u);
    EXPECT_FALSE(app->IsDirty());
    EXPECT_EQ(app->Doc().Path(), "") << "saved elsewhere, as a scene file";
    HostNode* first = Scene::Get().Root()->Children().front();
    EXPECT_GE(Main().Explorer().RowOf(first), 0);
}

// A clean document, so the only message box is the error's.
TEST_F(AppTest, AFileThatCannotBeImportedIsReportedAndChangesNothing) {
    ASSERT_FALSE(app->IsDirty());
    const size_t before = Scene::Get().NodeCount();
    const std::string path = "Z:\\usr\\share\\assimp\\models\\FBX\\transparentTest.fbx";
    ModalAnswer choose("Import", Choose(path));
    ModalAnswer report("scenehost", ModalAnswer::Press(IDOK));
    Command(IDM_FILE_IMPORT_GLTF);
    ASSERT_TRUE(choose.Answered());
    ASSERT_TRUE(report.Answered());
    EXPECT_EQ(report.Text(), path + ": FBX-Tokenize (offset 0x23) block offset is out of range");
    EXPECT_EQ(Scene::Get().NodeCount(), before);
    EXPECT_FALSE(app->IsDirty());
}
