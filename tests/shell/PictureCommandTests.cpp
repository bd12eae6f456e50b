// The view's later items as the host loads the plug-in: "Export Picture..." through its save
// dialog (a name typed and saved, a cancel), the overview under the pointer (a click, a drag,
// the wheel), and "Keep Folds" kept in the plug-in's settings from one view to the next.
#include "ShellFixture.h"
#include "../support/Win32TestKit.h"

#include "QuilloIds.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace shelltest {
namespace {

constexpr int kFileNameBox = 0x47C;  // the save dialog's file name (cmb13)

class PictureCommandTest : public ShellTest {
protected:
    // Runs "Export Picture..." and, in its dialog, types name and saves, or cancels.
    bool ExportThroughDialog(const std::string& name, bool save) {
        return InNextDialog(
            [name, save](HWND dialog) {
                HWND box = GetDlgItem(dialog, kFileNameBox);
                if (box && save) SetWindowTextA(box, name.c_str());
                PostMessageA(dialog, WM_COMMAND, save ? IDOK : IDCANCEL, 0);
            },
            [] { Command(IDM_EXPORT_PICTURE); });
    }

    static std::string SettingsKey() {
        const char* key = std::getenv("QUILLO_SETTINGS_KEY");
        return key ? key : "Software\\Quillo View";
    }
    static int KeepFoldsValue() {
        DWORD value = 0, size = sizeof value;
        if (RegGetValueA(HKEY_CURRENT_USER, SettingsKey().c_str(), "Keep Folds", RRF_RT_REG_DWORD, nullptr, &value,
                         &size) != ERROR_SUCCESS)
            return -1;
        return static_cast<int>(value);
    }
};

TEST_F(PictureCommandTest, ExportPictureWritesTheFileTheDialogNames) {
    Show();
    const std::string png = testkit::TempPath("export", "picture.png");
    DeleteFileA(png.c_str());
    ASSERT_TRUE(ExportThroughDialog(png, true)) << "a save dialog opened";
    const std::string bytes = testkit::ReadFile(png);
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    DeleteFileA(png.c_str());

    const std::string svg = testkit::TempPath("export", "cancelled.svg");
    ASSERT_TRUE(ExportThroughDialog(svg, false));
    EXPECT_EQ(GetFileAttributesA(svg.c_str()), INVALID_FILE_ATTRIBUTES) << "a cancelled dialog writes nothing";
    EXPECT_TRUE(host().messageBoxes.empty());
}

// Watches the progress bars made on this thread while it lives: how many, their parent,
// and where each stood when it went.
class ProgressBarWatch {
public:
    ProgressBarWatch() {
        Current() = this;
        hook_ = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
    }
    ~ProgressBarWatch() {
        UnhookWindowsHookEx(hook_);
        Current() = nullptr;
    }
    ProgressBarWatch(const ProgressBarWatch&) = delete;
    ProgressBarWatch& operator=(const ProgressBarWatch&) = delete;

    std::vector<HWND> parents;
    std::vector<int> finalPositions;

private:
    static ProgressBarWatch*& Current() {
        static ProgressBarWatch* current = nullptr;
        return current;
    }
    static bool IsProgressBar(HWND window) { return testkit::ClassOf(window) == PROGRESS_CLASSA; }
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
        ProgressBarWatch* watch = Current();
        HWND window = reinterpret_cast<HWND>(wParam);
        if (watch && code == HCBT_CREATEWND && IsProgressBar(window))
            watch->parents.push_back(reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->hwndParent);
        if (watch && code == HCBT_DESTROYWND && IsProgressBar(window))
            watch->finalPositions.push_back(static_cast<int>(SendMessageA(window, PBM_GETPOS, 0, 0)));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_ = nullptr;
};

// The view shows an export's progress itself, in a bar of its frame, gone when the file is.
TEST_F(PictureCommandTest, AnExportShowsItsProgressInABarOfTheFrame) {
    Show();
    const std::string svg = testkit::TempPath("export", "progress.svg");
    ProgressBarWatch watch;
    ASSERT_TRUE(ExportThroughDialog(svg, true));
    EXPECT_EQ(watch.parents, std::vector<HWND>{Frame()});
    EXPECT_EQ(watch.finalPositions, std::vector<int>{1000}) << "full when it went";
    EXPECT_FALSE(testkit::ReadFile(svg).empty());
    DeleteFileA(svg.c_str());
}

// The overview as the pointer works it: "Overview" shows it (checked), a tool window the
// frame owns; a drag takes the view along under the pointer, the wheel zooms the view about
// the point under it.
TEST_F(PictureCommandTest, TheOverviewsDragMovesTheViewAndItsWheelZoomsAboutThePoint) {
    Show();
    // Zoomed in until the diagram is larger than the view both ways.
    for (int notch = 0; notch < 6; ++notch) Key(VK_OEM_PLUS);
    Command(IDM_OVERVIEW);
    HWND overview = FindWindowA(QUILLO_OVERVIEW_CLASS_NAME, nullptr);
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(IsWindowVisible(overview));
    EXPECT_EQ(GetWindow(overview, GW_OWNER), Frame());
    EXPECT_TRUE(GetWindowLongA(overview, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    HMENU menu = GetMenu(Frame());
    SendMessageA(Frame(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_TRUE(GetMenuState(menu, IDM_OVERVIEW, MF_BYCOMMAND) & MF_CHECKED);

    struct Viewport {
        double left, top, right, bottom;
        double CentreX() const { return (left + right) / 2; }
        double CentreY() const { return (top + bottom) / 2; }
    };
    // The dump's message box ends a drag (it takes the capture): read between gestures only.
    auto viewport = [] {
        const nlohmann::json v = View()["overview"]["viewport"];
        return Viewport{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
    };
    // A click on the diagram's middle first: the drag then has room every way.
    const nlohmann::json view = View();
    const Viewport start = viewport();
    RECT area;
    GetClientRect(ClientWindow(), &area);
    const std::vector<float> boxes = Boxes(view);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 4; i < boxes.size(); i += 4) {  // the root's box is never drawn
        minX = std::min(minX, boxes[i]);
        maxX = std::max(maxX, boxes[i + 1]);
        minY = std::min(minY, boxes[i + 2]);
        maxY = std::max(maxY, boxes[i + 3]);
    }
    const double sx = (start.right - start.left) / area.right, sy = (start.bottom - start.top) / area.bottom;
    const int midX = static_cast<int>(std::lround(start.left + (minX + maxX) / 2 * sx));
    const int midY = static_cast<int>(std::lround(start.top + (minY + maxY) / 2 * sy));
    SendMessageA(overview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(midX, midY));
    SendMessageA(overview, WM_LBUTTONUP, 0, MAKELPARAM(midX, midY));
    const Viewport clicked = viewport();
    EXPECT_NEAR(clicked.CentreX(), midX, 1.5) << "a click centres the view on the point";
    EXPECT_NEAR(clicked.CentreY(), midY, 1.5);

    const int cx = static_cast<int>(std::lround(clicked.CentreX())), cy = static_cast<int>(std::lround(clicked.CentreY()));
    SendMessageA(overview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
    for (int step = 1; step <= 4; ++step)
        SendMessageA(overview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx - step, cy + step));
    SendMessageA(overview, WM_LBUTTONUP, 0, MAKELPARAM(cx - 4, cy + 4));
    EXPECT_NE(GetCapture(), overview);
    const Viewport dragged = viewport();
    EXPECT_NEAR(dragged.CentreX(), clicked.CentreX() - 4, 1.5) << "the view went along with the pointer";
    EXPECT_NEAR(dragged.CentreY(), clicked.CentreY() + 4, 1.5);

    // A quarter of the way into the view's rectangle: that point stays where it is.
    const double px = dragged.left + (dragged.right - dragged.left) / 4, py = dragged.top + (dragged.bottom - dragged.top) / 4;
    POINT at{static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(py))};
    ClientToScreen(overview, &at);
    SendMessageA(overview, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.x, at.y));
    const Viewport zoomed = viewport();
    const double notch = std::pow(1.02, 12);
    EXPECT_NEAR((zoomed.right - zoomed.left) * notch, dragged.right - dragged.left, 2.0) << "one notch in";
    EXPECT_NEAR(zoomed.left, px - (px - dragged.left) / notch, 1.5) << "about the point under the pointer";
    EXPECT_NEAR(zoomed.top, py - (py - dragged.top) / notch, 1.5);
    Command(IDM_OVERVIEW);
    EXPECT_FALSE(IsWindowVisible(overview));
}

TEST_F(PictureCommandTest, KeepFoldsIsKeptInThePluginsSettingsFromViewToView) {
    RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKey().c_str());
    Show();
    EXPECT_EQ(View()["keepFolds"], true) << "on without a setting";
    Command(IDM_KEEP_FOLDS);
    EXPECT_EQ(View()["keepFolds"], false);
    EXPECT_EQ(KeepFoldsValue(), 0);
    Close();
    Show();
    EXPECT_EQ(View()["keepFolds"], false) << "a new view takes the setting";
    Command(IDM_KEEP_FOLDS);
    EXPECT_EQ(KeepFoldsValue(), 1);
    RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKey().c_str());
}

}  // namespace
}  // namespace shelltest
