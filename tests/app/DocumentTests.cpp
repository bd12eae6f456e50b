// Unsaved changes are never lost silently: File > New and closing the main window ask
// Yes/No/Cancel; Cancel keeps everything, No drops the changes, Yes saves them first.
#include "AppFixture.h"

#include "commands/HostCommands.h"
#include "hostcore/Undo.h"

#include <fstream>

using namespace apptest;
using namespace scenehost;
using hostcore::Scene;

TEST_F(AppTest, NewAsksToSaveAndHonoursEachAnswer) {
    EXPECT_FALSE(app->IsDirty());
    Make("Box01");
    EXPECT_TRUE(app->IsDirty());

    {
        ModalAnswer cancel("scenehost", ModalAnswer::Press(IDCANCEL));
        Command(IDM_FILE_NEW);
        ASSERT_TRUE(cancel.Answered());
        EXPECT_EQ(cancel.Text(), "Save changes to Untitled?");
    }
    EXPECT_NE(Scene::Get().FindByName("Box01"), nullptr);
    EXPECT_TRUE(app->IsDirty());

    {
        ModalAnswer discard("scenehost", ModalAnswer::Press(IDNO));
        Command(IDM_FILE_NEW);
        ASSERT_TRUE(discard.Answered());
    }
    EXPECT_EQ(Scene::Get().FindByName("Box01"), nullptr);
    EXPECT_FALSE(app->IsDirty());

    // A clean document is dropped without a question.
    ModalAnswer none("scenehost", ModalAnswer::Press(IDCANCEL));
    Command(IDM_FILE_NEW);
    EXPECT_FALSE(none.Answered());
}

TEST_F(AppTest, YesSavesToTheDocumentsFileBeforeDropping) {
    const std::string path = TempPath("yes.json");
    Make("Saved01");
    std::string error;
    ASSERT_TRUE(app->SaveScene(path, &error)) << error;
    EXPECT_FALSE(app->IsDirty());
    EXPECT_EQ(app->Doc().Path(), path);
    Make("Later01");
    {
        ModalAnswer save("scenehost", ModalAnswer::Press(IDYES));
        Command(IDM_FILE_NEW);
        ASSERT_TRUE(save.Answered());
        EXPECT_EQ(save.Text(), "Save changes to " + path.substr(path.find_last_of('\\') + 1) + "?");
    }
    EXPECT_EQ(Scene::Get().FindByName("Later01"), nullptr);
    EXPECT_NE(ReadFile(path).find("Later01"), std::string::npos);

    ASSERT_TRUE(app->LoadScene(path, false, &error)) << error;
    EXPECT_NE(Scene::Get().FindByName("Later01"), nullptr);
    EXPECT_FALSE(app->IsDirty());
    EXPECT_GE(Main().Explorer().RowOf(Scene::Get().FindByName("Later01")), 0);
    DeleteFileA(path.c_str());
}

TEST_F(AppTest, ClosingTheMainWindowAsksAndCancelKeepsItOpen) {
    HWND main = app->MainWindowHandle();
    Make("Box01");
    {
        ModalAnswer cancel("scenehost", ModalAnswer::Press(IDCANCEL));
        SendMessageA(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(cancel.Answered());
    }
    EXPECT_TRUE(IsWindow(main));
    EXPECT_FALSE(app->ExitRequested());
    {
        ModalAnswer discard("scenehost", ModalAnswer::Press(IDNO));
        SendMessageA(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(discard.Answered());
    }
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(app->ExitRequested());
}

namespace {

std::string WriteGltf(const std::string& name) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary)
        << R"({"asset": {"version": "2.0"}, "nodes": [{"name": "Cup", "children": [1]}, {"name": "Saucer"}]})";
    return path;
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// The file name a file dialog shows (its name box), or puts there for the user.
HWND NameBox(HWND dialog) {
    for (int id : {0x47c /* cmb13 */, 0x480 /* edt1 */})
        if (HWND box = GetDlgItem(dialog, id)) return box;
    return nullptr;
}

}  // namespace

// A glTF file opened from the menu's flow is the document, unmodified and under its own
// name: closing at once asks nothing, and Save As proposes its name as a scene file.
TEST_F(AppTest, AnOpenedGltfIsUnmodifiedAndSaveAsProposesItsName) {
    const std::string gltf = WriteGltf("opened-cup.gltf");
    std::string error;
    ASSERT_TRUE(app->LoadScene(gltf, false, &error)) << error;
    Pump();
    EXPECT_FALSE(app->IsDirty());
    EXPECT_EQ(WindowText(app->MainWindowHandle()), "scenehost - " + FileName(gltf));

    std::string proposed;
    {
        ModalAnswer saveAs("Save As", [&](HWND dialog) {
            HWND box = NameBox(dialog);
            proposed = box ? WindowText(box) : "(no name box)";
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        Command(IDM_FILE_SAVE_AS);
        ASSERT_TRUE(saveAs.Answered());
    }
    const std::string json = FileName(gltf).substr(0, FileName(gltf).size() - 5) + ".json";
    EXPECT_EQ(proposed.substr(proposed.find_last_of('\\') + 1), json);

    ModalAnswer question("scenehost", ModalAnswer::Press(IDCANCEL));
    EXPECT_TRUE(app->RequestExit());
    EXPECT_FALSE(question.Answered());
    DeleteFileA(gltf.c_str());
}

// File > Import asks no question about the scene (it stays), titles its dialog "Import",
// and adds the file's nodes as one entry that undo takes away.
TEST_F(AppTest, ImportFromTheMenuAddsTheFilesNodesAsOneUndoEntry) {
    const std::string gltf = WriteGltf("imported-cup.gltf");
    Make("Cup");
    ModalAnswer question("scenehost", ModalAnswer::Press(IDCANCEL));
    {
        ModalAnswer import("Import", [&](HWND dialog) {
            SetWindowTextA(NameBox(dialog), gltf.c_str());
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        Command(IDM_FILE_IMPORT_GLTF);
        ASSERT_TRUE(import.Answered());
    }
    Pump();
    EXPECT_FALSE(question.Answered());
    ASSERT_NE(Scene::Get().FindByName("Cup_2"), nullptr);
    ASSERT_NE(Scene::Get().FindByName("Saucer"), nullptr);
    EXPECT_EQ(Scene::Get().FindByName("Saucer")->Parent(), Scene::Get().FindByName("Cup_2"));
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels().back(), "Import " + FileName(gltf));
    EXPECT_TRUE(app->IsDirty());
    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());
    EXPECT_EQ(Scene::Get().FindByName("Saucer"), nullptr);
    EXPECT_NE(Scene::Get().FindByName("Cup"), nullptr);
    DeleteFileA(gltf.c_str());
}
