/*
 * Runs the find bar: a strip in the frame with a label, an edit and a status text, and a
 * FindSession that exists while the bar is in use. Typing reaches OnMessage as EN_CHANGE, goes to
 * the session as UTF-8, and ShowState then refreshes the status and the edit's colour. Keys such
 * as Enter, Escape and F3 are caught earlier, in the edit's subclass procedure. Open creates the
 * windows on first use, and Close only hides them and drops the session. While the edit has the
 * focus the frame's accelerators are suspended, so the paths that end its use resume them.
 */
#include "shell/FindBar.h"

#include "base/Activity.h"
#include "base/CaughtErrors.h"
#include "base/Module.h"
#include "resources/QuilloIds.h"
#include "shell/FrameWindow.h"
#include "shell/QuilloView.h"

namespace quillo {
namespace {

constexpr int kBarHeight = 26;
constexpr int kLabelWidth = 34;
constexpr int kEditWidth = 220;
constexpr int kGap = 6;
constexpr COLORREF kNoMatchTint = RGB(255, 200, 200);
constexpr UINT_PTR kEditSubclass = 1;

bool classRegistered = false;

bool RegisterBarClass() {
    if (classRegistered) return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TargetWindowProc;
    wc.hInstance = ModuleInstance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = QUILLO_FIND_BAR_CLASS_NAME;
    // A class that is already there will do as well as a new one.
    classRegistered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return classRegistered;
}

bool Held(int key) { return GetKeyState(key) < 0; }

}  // namespace

// Call this once no find bar window is left, since Windows refuses to unregister a class still in
// use.
void FindBar::UnregisterWindowClass() {
    if (!classRegistered) return;
    UnregisterClassA(QUILLO_FIND_BAR_CLASS_NAME, ModuleInstance());
    classRegistered = false;
}

FindBar::~FindBar() {
    session_.reset();
    // The test of bar_ matters: after OnDetached the edit handle is null, and GetFocus may return
    // null too, so the comparison alone could succeed.
    if (bar_ && GetFocus() == edit_.get()) view_.Frame()->SuspendAccelerators(false);
    edit_.reset();
    status_.reset();
    label_.reset();
    DetachTarget(bar_.get());
    bar_.reset();
}

int FindBar::Height() const { return IsOpen() && bar_ ? kBarHeight : 0; }

bool FindBar::Create() {
    if (bar_) return true;
    HWND frame = view_.FrameHandle();
    if (!frame || !RegisterBarClass()) return false;
    bar_ = MakeWindow(0, QUILLO_FIND_BAR_CLASS_NAME, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                      ModuleInstance(), static_cast<MessageTarget*>(this));
    if (!bar_) return false;
    label_ = MakeControl(0, "STATIC", "Find:", WS_CHILD | WS_VISIBLE | SS_RIGHT, bar_.get(), -1, ModuleInstance());
    edit_ = MakeWideControl(WS_EX_CLIENTEDGE, L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, bar_.get(),
                            IDC_FIND_EDIT, ModuleInstance());
    status_ = MakeControl(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, bar_.get(), IDC_FIND_STATUS,
                          ModuleInstance());
    const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    for (HWND control : {label_.get(), edit_.get(), status_.get()})
        if (control) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The edit's procedure gets this object's address as its reference data, so the bar must not
    // move while the edit exists.
    if (edit_) SetWindowSubclass(edit_.get(), EditProc, kEditSubclass, reinterpret_cast<DWORD_PTR>(this));
    noMatchBrush_ = MakeBrush(LOGBRUSH{BS_SOLID, kNoMatchTint, 0});
    return static_cast<bool>(edit_);
}

// The session comes before the text is cleared, as OnTextChanged ignores changes without one.
// Focus comes last and brings EN_SETFOCUS, which suspends the accelerators.
void FindBar::Open() {
    if (IsOpen() || !Create()) return;
    session_ = std::make_unique<FindSession>(client_);
    session_->Finder().Prepare();
    SetWindowTextW(edit_.get(), L"");
    ShowState();
    ShowWindow(bar_.get(), SW_SHOW);
    view_.Frame()->LayOutNow();
    SetFocus(edit_.get());
}

void FindBar::Close() {
    if (!IsOpen()) return;
    // Read before the bar is hidden, because hiding can move the focus. The diagram gets the
    // keyboard only if the edit had it, so closing the bar from elsewhere leaves the focus alone.
    const bool hadKeyboard = GetFocus() == edit_.get();
    session_.reset();
    ShowWindow(bar_.get(), SW_HIDE);
    view_.Frame()->LayOutNow();
    view_.Frame()->SuspendAccelerators(false);
    if (hadKeyboard && client_.ClientWindow()) SetFocus(client_.ClientWindow());
}

void FindBar::Toggle() {
    if (IsOpen())
        Close();
    else
        Open();
}

void FindBar::Next() {
    if (!session_) return;
    session_->Next();
    ShowState();
}

void FindBar::Previous() {
    if (!session_) return;
    session_->Previous();
    ShowState();
}

void FindBar::SelectAllMatches() {
    if (session_) session_->SelectAllMatches();
}

void FindBar::SelectCurrent(bool adding) {
    if (session_) session_->SelectCurrent(adding);
}

// With no session the default summary is returned, which the JSON dump writes as null.
FindSummary FindBar::Summary() {
    FindSummary summary;
    if (!session_) return summary;
    summary.open = true;
    summary.text = session_->Text();
    summary.matches = session_->MatchCount();
    summary.current = session_->Current();
    summary.folded = session_->FoldedCount();
    return summary;
}

LRESULT FindBar::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            LayOut(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_FIND_EDIT) OnEditCommand(HIWORD(wParam));
            return 0;
        case WM_CTLCOLOREDIT:
            // The tint applies only while the search finds nothing; otherwise the default
            // procedure picks the colours.
            if (reinterpret_cast<HWND>(lParam) == edit_.get() && session_ && session_->NoMatch())
                return OnEditColour(reinterpret_cast<HDC>(wParam));
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Destroyed with the frame by the system: the controls went with it.
void FindBar::OnDetached(HWND) {
    edit_.forget();
    status_.forget();
    label_.forget();
    bar_.forget();
}

LRESULT CALLBACK FindBar::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    ProcedureScope scope;
    // The last message the edit receives, so the subclass is removed here and the bar object is
    // not touched.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(edit, EditProc, kEditSubclass);
        return DefSubclassProc(edit, message, wParam, lParam);
    }
    try {
        auto* bar = reinterpret_cast<FindBar*>(self);
        switch (message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                if (bar->OnEditKey(message, wParam)) return 0;
                break;
            // The characters of the keys taken above (Enter, Escape, Ctrl+F, Ctrl+Enter)
            // would only beep in the edit.
            case WM_CHAR:
            // TranslateMessage posts the character separately from the key press, so taking the
            // key alone does not stop it. Here 0x06 is Ctrl+F and the line feed is Ctrl+Enter.
            case WM_SYSCHAR:
                if (wParam == '\r' || wParam == '\n' || wParam == 0x1B || wParam == 0x06) return 0;
                break;
            default:
                break;
        }
    } catch (...) {
        // An exception must not pass through a window procedure into the system, so it is noted
        // and the message counts as handled.
        NoteCaughtError("find bar edit procedure", message);
        return 0;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// Returns true when the key was used. Alt shows only in the message kind: Enter selects the
// current match, Ctrl+Enter adds it to the selection and Alt+Enter selects all matches. Keys not
// listed, Alt+F4 among them, go on to the edit.
bool FindBar::OnEditKey(UINT message, WPARAM key) {
    const bool alt = message == WM_SYSKEYDOWN;
    if (key == VK_ESCAPE && !alt) {
        Close();
    } else if (key == 'F' && Held(VK_CONTROL) && !alt) {
        Close();
    } else if (key == VK_RETURN) {
        if (alt)
            SelectAllMatches();
        else
            SelectCurrent(Held(VK_CONTROL));
    } else if (key == VK_F3 && !alt) {
        if (Held(VK_SHIFT))
            Previous();
        else
            Next();
    } else {
        return false;
    }
    return true;
}

// The edit starts at 6 + 34 + 6 = 46 and the status at 46 + 220 + 6 = 272, so a bar 600 wide
// leaves the status 322. At 272 or less it gets no width.
void FindBar::LayOut(int width, int height) {
    const int editLeft = kGap + kLabelWidth + kGap;
    const int statusLeft = editLeft + kEditWidth + kGap;
    if (label_) MoveWindow(label_.get(), kGap, 6, kLabelWidth, height - 8, TRUE);
    if (edit_) MoveWindow(edit_.get(), editLeft, 2, kEditWidth, height - 4, TRUE);
    if (status_) MoveWindow(status_.get(), statusLeft, 6, width > statusLeft ? width - statusLeft - kGap : 0, height - 8, TRUE);
}

void FindBar::OnEditCommand(int notification) {
    switch (notification) {
        case EN_CHANGE:
            OnTextChanged();
            break;
        // The letter keys are text in the edit, not the frame's accelerators.
        case EN_SETFOCUS:
            view_.Frame()->SuspendAccelerators(true);
            break;
        case EN_KILLFOCUS:
            view_.Frame()->SuspendAccelerators(false);
            break;
        default:
            break;
    }
}

void FindBar::OnTextChanged() {
    if (!session_) return;
    session_->SetText(EditText());
    ShowState();
}

// The background colour covers the area behind the characters and the brush fills the rest. The
// brush stays the bar's own, because the edit still paints with it after this returns.
LRESULT FindBar::OnEditColour(HDC dc) {
    SetBkColor(dc, kNoMatchTint);
    return reinterpret_cast<LRESULT>(noMatchBrush_.get());
}

void FindBar::ShowState() {
    if (status_) SetWindowTextA(status_.get(), session_ ? session_->Status().c_str() : "");
    // Repainting makes the edit ask for its colours again, which is how the tint follows the
    // latest result.
    if (edit_) InvalidateRect(edit_.get(), nullptr, TRUE);
}

// The buffer has room for the terminator, but only the characters actually copied are converted.
// The first conversion call measures and the second fills: one é is one wide character and two
// bytes. A failed read or conversion gives an empty string.
std::string FindBar::EditText() const {
    const int length = GetWindowTextLengthW(edit_.get());
    if (length <= 0) return std::string();
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(edit_.get(), &wide[0], length + 1);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), got, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), got, &text[0], bytes, nullptr, nullptr);
    return text;
}

}  // namespace quillo
