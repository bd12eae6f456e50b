// Accelerators: a table a plug-in registers is translated by the host's loop for keys
// sent to its window (or a child) and for keys while it is active, never for others and
// never after it is dropped; the host's own Ctrl+Z and Ctrl+Y reach the undo stack.
#include "AppFixture.h"

#include "HostSdk.h"
#include "hostcore/Undo.h"

#include <vector>

using namespace apptest;

namespace {

constexpr WORD kCommand = 4242;

// A top-level window standing in for a plug-in's frame: it records its commands.
struct PluginFrame {
    PluginFrame() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "AppTestPluginFrame";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        child = CreateWindowExA(0, "BUTTON", "child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, window, nullptr,
                                wc.hInstance, nullptr);
        ACCEL key{FVIRTKEY, 'Q', kCommand};
        table = CreateAcceleratorTableA(&key, 1);
    }
    ~PluginFrame() {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
        DestroyAcceleratorTable(table);
    }
    static LRESULT CALLBACK Procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<PluginFrame*>(GetWindowLongPtrA(w, GWLP_USERDATA));
        if (self && m == WM_COMMAND) self->commands.push_back(LOWORD(wp));
        return DefWindowProcA(w, m, wp, lp);
    }
    HWND window = nullptr;
    HWND child = nullptr;
    HACCEL table = nullptr;
    std::vector<WORD> commands;
};

void PressKey(HWND target, WPARAM key) {
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

}  // namespace

TEST_F(AppTest, ARegisteredTableIsTranslatedForItsWindowOnly) {
    PluginFrame frame;
    Interface* ip = GetCOREInterface();
    ip->RegisterAccelerators(frame.window, frame.table);

    PressKey(frame.child, 'Q');
    Pump();
    EXPECT_EQ(frame.commands, std::vector<WORD>{kCommand});

    // A key for the host's own window while another window is active is not the frame's.
    SetActiveWindow(app->MainWindowHandle());
    ASSERT_EQ(GetActiveWindow(), app->MainWindowHandle());
    frame.commands.clear();
    PressKey(Main().Explorer().Window(), 'Q');
    Pump();
    EXPECT_TRUE(frame.commands.empty());

    // While the frame is active its keys are translated wherever they were sent.
    SetActiveWindow(frame.window);
    ASSERT_EQ(GetActiveWindow(), frame.window);
    PressKey(Main().Explorer().Window(), 'Q');
    Pump();
    EXPECT_EQ(frame.commands, std::vector<WORD>{kCommand});

    ip->UnregisterAccelerators(frame.window, frame.table);
    frame.commands.clear();
    PressKey(frame.child, 'Q');
    Pump();
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(app->Accelerators().Count(), 0u);
}

TEST_F(AppTest, CtrlZAndCtrlYUndoAndRedoFromTheMainWindow) {
    hostcore::HostNode* box = Make("Box01");
    ASSERT_TRUE(hostcore::UndoManager::Get().CanUndo());
    HWND tree = Main().Explorer().Window();
    {
        HeldKeys ctrl({VK_CONTROL});
        PressKey(tree, 'Z');
        Pump();
    }
    EXPECT_FALSE(hostcore::Scene::Get().Contains(box));
    {
        HeldKeys ctrl({VK_CONTROL});
        PressKey(tree, 'Y');
        Pump();
    }
    EXPECT_TRUE(hostcore::Scene::Get().Contains(box));
    // Without Ctrl, Z is just a key.
    PressKey(tree, 'Z');
    Pump();
    EXPECT_TRUE(hostcore::Scene::Get().Contains(box));
}
