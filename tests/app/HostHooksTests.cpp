// What the core's Interface answers once the application is up: its windows, font, help
// folder and viewport redraw; and the log that gets DebugPrint texts, the debug tap and
// assert1 reports. Keyboard navigation inside a utility page goes through the host loop.
#include "AppFixture.h"

#include "Diagnostics.h"
#include "HostSdk.h"
#include "hostcore/Scene.h"

using namespace apptest;

TEST_F(AppTest, TheInterfaceReachesTheApplication) {
    Interface* ip = GetCOREInterface();
    EXPECT_EQ(ip->GetMainWindow(), app->MainWindowHandle());

    LOGFONTA font{};
    ASSERT_NE(ip->GetUIFont(), nullptr);
    // GetObject returns the number of bytes it stored, so the full LOGFONT size shows that the
    // handle is a live font.
    EXPECT_EQ(GetObjectA(ip->GetUIFont(), sizeof font, &font), static_cast<int>(sizeof font));

    const std::string help = ip->GetDirectory(HOST_DIR_HELP);
    EXPECT_EQ(help, app->ExecutableDir() + "\\help");
    const DWORD attributes = GetFileAttributesA(help.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    // An unknown directory id gives an empty string, not null.
    EXPECT_STREQ(ip->GetDirectory(99), "");

    // No Pump comes between the call and the check, so the paint must have happened by the time
    // RedrawViewports returns, and exactly once although the time changed too.
    const int paints = Main().Viewport().PaintCount();
    hostcore::Scene::Get().SetCurrentTime(320);
    ip->RedrawViewports(ip->GetCurrentTime(), REDRAW_NORMAL, nullptr);
    EXPECT_EQ(Main().Viewport().PaintCount(), paints + 1);
    hostcore::HostNode* box = hostcore::Scene::Get().CreateNode(hostcore::NodeKind::Geometry, "Box01");
    // The time passed here, 0, differs from the scene's 320, so the log must show the argument and
    // not the current time.
    ip->RedrawViewports(0, 2, box);
    // The log keeps what was asked.
    const std::string log = LogText();
    EXPECT_NE(log.find("scenehost: RedrawViewports(t=320, flags=8, changed=null)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("scenehost: RedrawViewports(t=0, flags=2, changed=Node)\n"), std::string::npos) << log;
}

TEST_F(AppTest, TheLogGetsDebugPrintTheTapAndAsserts) {
    std::string tapped;
    // The tap holds a reference to the local string, so it is taken off again before the test
    // ends.
    app->SetDebugTap([&](const std::string& text) { tapped += text; });
    DebugPrint("node %s has %d children\n", "Box01", 3);
    assert1(227, "Quillo");
    app->LogLine("a line of the host's own");
    app->SetDebugTap(nullptr);
    DebugPrint("not tapped\n");

    EXPECT_NE(tapped.find("node Box01 has 3 children\n"), std::string::npos);
    EXPECT_EQ(tapped.find("not tapped"), std::string::npos);
    const std::string log = LogText();
    // DebugPrint texts are logged as they are, while the host's own lines and the assert report
    // get the "scenehost: " prefix. The last text arrived after the tap was removed, so the log
    // does not depend on it.
    for (const char* expected : {"node Box01 has 3 children\n", "scenehost: assert1 Quillo line 227\n",
                                 "scenehost: a line of the host's own\n", "not tapped\n"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

TEST_F(AppTest, TabMovesBetweenAPagesButtons) {
    ASSERT_TRUE(app->OpenUtility("TestUtil"));
    HWND page = app->UtilityPage();
    HWND show = GetDlgItem(page, 1001), close = GetDlgItem(page, 1003);
    SetFocus(show);
    ASSERT_EQ(GetFocus(), show);
    // Posted rather than sent, so that the key passes through the message loop, which turns Tab
    // into a focus move; a sent message would go straight to the button.
    PostMessageA(show, WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_EQ(GetFocus(), close);
}
