// Lookup of the diagram's windows by class.
#include "DiagramWindows.h"

#include "QuilloIds.h"

namespace scenehost {
namespace automation {

namespace {

// Lives on the caller's stack and is passed through the LPARAM, which works because the
// enumeration ends before the call returns. found stays null when nothing matches.
struct TopLevelSearch {
    DWORD process;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The process is compared too, since another running copy of the host may have a frame of the
    // same class.
    if (process == search->process && WindowClassName(window) == search->className) {
        search->found = window;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

struct ChildSearch {
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    if (WindowClassName(window) == search->className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::string WindowClassName(HWND window) {
    // Zeroed first, so a failed call yields an empty name.
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    // One extra character for the terminator. The text is then cut to the number actually copied,
    // which can be less than the length announced.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

HWND FindDescendantOfClass(HWND parent, const char* className) {
    ChildSearch search{className, nullptr};
    // The enumeration goes down through grandchildren, so a control inside a child dialog is found
    // too.
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Searches anew on each call and caches nothing, so the handles are no older than the call.
DiagramWindows FindDiagramWindows() {
    DiagramWindows windows;
    TopLevelSearch search{GetCurrentProcessId(), QUILLO_FRAME_CLASS_NAME, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    windows.frame = search.found;
    // Without a frame the search must stop here: EnumChildWindows with a null parent would go
    // through the top-level windows instead.
    if (!windows.frame)
        return windows;
    windows.client = FindDescendantOfClass(windows.frame, QUILLO_CLIENT_CLASS_NAME);
    windows.toolbar = FindDescendantOfClass(windows.frame, "CustToolBar");
    if (windows.toolbar)
        windows.toolbarDialog = GetParent(windows.toolbar);
    return windows;
}

}  // namespace automation
}  // namespace scenehost
