// The recording test dialog and the mouse helpers of the toolbar tests.
#include "ToolbarFixture.h"
#include "ControlsTestIds.h"
#include <cstdio>

// Puts a host toolbar in a real dialog, records the commands and notifications it sends there, and
// plays mouse clicks on its items. The controls are initialised before the dialog is created,
// because the dialog's template contains one and creation needs its window class. The fixture's
// address travels through the dialog's creation parameter into its user data, from where
// DialogProc passes messages to Record. The click helpers look up an item's rectangle by id and
// send button messages to the toolbar window.
void ToolbarFixture::SetUp() {
    HINSTANCE module = GetModuleHandleA(nullptr);
    InitCustomControls(module);
    dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_TOOLBAR_TEST), nullptr, DialogProc,
                                reinterpret_cast<LPARAM>(this));
    ASSERT_NE(dialog, nullptr);
    toolbarWindow = GetDlgItem(dialog, IDC_TOOLBAR);
    toolbar = GetICustToolbar(toolbarWindow);
    ASSERT_NE(toolbar, nullptr);
}

void ToolbarFixture::TearDown() {
    // The interface is released while the toolbar window it belongs to still exists.
    ReleaseICustToolbar(toolbar);
    if (dialog) DestroyWindow(dialog);
}

INT_PTR CALLBACK ToolbarFixture::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
        return TRUE;
    }
    auto* fixture = reinterpret_cast<ToolbarFixture*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages can arrive before WM_INITDIALOG has stored the pointer, and for those the user data
    // is still zero. Returning FALSE afterwards leaves the default dialog handling in place.
    if (fixture && (message == WM_COMMAND || message == WM_NOTIFY)) fixture->Record(message, wParam, lParam);
    return FALSE;
}

void ToolbarFixture::Record(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // The pressed state is read while the command is being handled, because it may have
        // changed by the time a test looks. It stays false when no item has the id.
        hostcore::ToolbarItemInfo info;
        bool pressed = false;
        for (int i = 0; hostcore::GetToolbarItem(toolbarWindow, i, &info); ++i)
            if (info.id == LOWORD(wParam) && info.kind != TOOL_SEPARATOR) pressed = info.pressed;
        commands.push_back({LOWORD(wParam), HIWORD(wParam), lParam, pressed});
        return;
    }
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Notification codes such as TTN_NEEDTEXTA are negative numbers kept in an unsigned field; the
    // cast restores the sign.
    notifications.push_back({static_cast<int>(header->code), header->idFrom});
    if (header->code == TTN_NEEDTEXTA) {
        std::snprintf(tipText, sizeof(tipText), "Tip %u", static_cast<unsigned>(header->idFrom));
        // The tooltip reads the text after this handler has returned, so it must point to the
        // fixture's buffer and not to a local one.
        reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = tipText;
    }
}

void ToolbarFixture::AddButton(ToolItemKind kind, int id, ToolImages images) {
    toolbar->AddTool(ToolButtonItem(kind, images.released, images.pressed, images.releasedDisabled,
                                    images.pressedDisabled, 16, 15, 22, 22, id),
                     -1);
}

// Lends the button to the callback and releases it afterwards, so the reference must not be kept.
// The assertion returns from this function only: for an unknown id the callback does not run and
// the caller carries on, so IsPressed then gives false along with the recorded failure.
void ToolbarFixture::WithButton(int id, const std::function<void(ICustButton&)>& use) {
    ICustButton* button = toolbar->GetICustButton(id);
    ASSERT_NE(button, nullptr) << "button " << id;
    use(*button);
    ReleaseICustButton(button);
}

bool ToolbarFixture::IsPressed(int id) {
    bool pressed = false;
    WithButton(id, [&](ICustButton& b) { pressed = b.IsPressed() != 0; });
    return pressed;
}

// A fatal assertion cannot be used in a function that returns a value, so an unknown id records a
// failure and yields a default item.
hostcore::ToolbarItemInfo ToolbarFixture::Item(int id) const {
    hostcore::ToolbarItemInfo info;
    for (int i = 0; hostcore::GetToolbarItem(toolbarWindow, i, &info); ++i)
        if (info.id == id && info.kind != TOOL_SEPARATOR) return info;
    ADD_FAILURE() << "no item " << id;
    return {};
}

void ToolbarFixture::Press(HWND window, UINT message, POINT at) const {
    // The flags name the buttons held down, so a release message carries none.
    WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : message == WM_RBUTTONDOWN ? MK_RBUTTON : 0;
    // The pointer goes along, as the mouse moves it: the system's own mouse moves (on a
    // capture change, say) must not contradict the message.
    POINT onScreen = at;
    // The message takes client coordinates and the cursor screen ones, so a copy is converted and
    // the original goes into the message.
    ClientToScreen(window, &onScreen);
    SetCursorPos(onScreen.x, onScreen.y);
    SendMessageA(window, message, keys, MAKELPARAM(at.x, at.y));
}

void ToolbarFixture::LeftClick(int id) const {
    // Looked up once for both messages, so the release lands on the point that was pressed.
    POINT at = Centre(Item(id).rect);
    Press(toolbarWindow, WM_LBUTTONDOWN, at);
    Press(toolbarWindow, WM_LBUTTONUP, at);
}

void ToolbarFixture::RightClick(int id) const {
    POINT at = Centre(Item(id).rect);
    Press(toolbarWindow, WM_RBUTTONDOWN, at);
    Press(toolbarWindow, WM_RBUTTONUP, at);
}

void ToolbarFixture::PumpUntil(const std::function<bool()>& condition, const char* what) const {
    // The qualifier is needed because this method has the same name and would hide the helper.
    // Giving up is recorded as a failure, but the test goes on.
    if (!testkit::PumpUntil(condition)) ADD_FAILURE() << "gave up waiting for " << what;
}
