// Unsaved changes are never lost silently: File > New and closing the main window ask
// Yes/No/Cancel; Cancel keeps everything, No drops the changes, Yes saves them first.
#include "AppFixture.h"

#include "HostApp.h"
#include "HostCommands.h"

using namespace apptest;
using namespace scenehost;
using hostcore::Scene;

TEST_F(AppTest, NewAsksToSaveAndHonoursEachAnswer) {
    HostApp& host = HostApp::Get();
    EXPECT_FALSE(host.IsDirty());
    Make("Box01");
    EXPECT_TRUE(host.IsDirty());

    {
        ModalAnswer cancel("scenehost", ModalAnswer::Press(IDCANCEL));
        Command(IDM_FILE_NEW);
        ASSERT_TRUE(cancel.Answered());
        EXPECT_EQ(cancel.Text(), "Save changes to Untitled?");
    }
    EXPECT_NE(Scene::Get().FindByName("Box01"), nullptr);
    EXPECT_TRUE(host.IsDirty());

    {
        ModalAnswer discard("scenehost", ModalAnswer::Press(IDNO));
        Command(IDM_FILE_NEW);
        ASSERT_TRUE(discard.Answered());
    }
    EXPECT_EQ(Scene::Get().FindByName("Box01"), nullptr);
    EXPECT_FALSE(host.IsDirty());

    // A clean document is dropped without a question.
    ModalAnswer none("scenehost", ModalAnswer::Press(IDCANCEL));
    Command(IDM_FILE_NEW);
    EXPECT_FALSE(none.Answered());
}

TEST_F(AppTest, YesSavesToTheDocumentsFileBeforeDropping) {
    HostApp& host = HostApp::Get();
    const std::string path = TempPath("yes.json");
    Make("Saved01");
    std::string error;
    ASSERT_TRUE(host.SaveScene(path, &error)) << error;
    EXPECT_FALSE(host.IsDirty());
    EXPECT_EQ(host.DocumentPath(), path);
    Make("Later01");
    {
        ModalAnswer save("scenehost", ModalAnswer::Press(IDYES));
        Command(IDM_FILE_NEW);
        ASSERT_TRUE(save.Answered());
        EXPECT_EQ(save.Text(), "Save changes to " + path.substr(path.find_last_of('\\') + 1) + "?");
    }
    EXPECT_EQ(Scene::Get().FindByName("Later01"), nullptr);
    EXPECT_NE(ReadFile(path).find("Later01"), std::string::npos);

    ASSERT_TRUE(host.LoadScene(path, false, &error)) << error;
    EXPECT_NE(Scene::Get().FindByName("Later01"), nullptr);
    EXPECT_FALSE(host.IsDirty());
    EXPECT_NE(Main().Explorer().ItemOf(Scene::Get().FindByName("Later01")), nullptr);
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
