/*
 * Routes window, dialog and property page messages to the object whose pointer is kept in the
 * window's GWLP_USERDATA. Each procedure opens a ProcedureScope, attaches the object on the
 * creation message, then looks it up and calls its handler. With no object attached, the message
 * gets default handling.
 */
#include "base/MessageTarget.h"

#include "base/Activity.h"
#include "base/CaughtErrors.h"

#include <prsht.h>

namespace quillo {
namespace {

template <class Target>
Target* AttachedTo(HWND window) {
    // The slot is untyped, so the pointer stored must have been converted to Target* before it
    // became a void* or LPARAM; a derived pointer may have another address under multiple
    // inheritance.
    return reinterpret_cast<Target*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Attach(HWND window, void* target) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
}

template <class Target>
INT_PTR DialogMessage(const char* procedure, Target* target, HWND dialog, UINT message, WPARAM wParam,
                      LPARAM lParam) {
    if (!target) return FALSE;
    if (message == WM_NCDESTROY) {
        // Detaching comes first and target is not used after OnDetached, so the object may delete
        // itself there.
        Attach(dialog, nullptr);
        target->OnDetached(dialog);
        return FALSE;
    }
    try {
        return target->OnDialogMessage(dialog, message, wParam, lParam);
    } catch (...) {
        NoteCaughtError(procedure, message);
        return FALSE;
    }
}

}  // namespace

LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcedureScope scope;
    if (message == WM_NCCREATE)
        Attach(window, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    MessageTarget* target = AttachedTo<MessageTarget>(window);
    // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet and end here.
    if (!target) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Attach(window, nullptr);
        target->OnDetached(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    try {
        return target->OnMessage(window, message, wParam, lParam);
    } catch (...) {
        NoteCaughtError("window procedure", message);
        return 0;
    }
}

INT_PTR CALLBACK TargetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcedureScope scope;
    if (message == WM_INITDIALOG) Attach(dialog, reinterpret_cast<void*>(lParam));
    return DialogMessage("dialog procedure", AttachedTo<DialogTarget>(dialog), dialog, message, wParam, lParam);
}

INT_PTR CALLBACK TargetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcedureScope scope;
    if (message == WM_INITDIALOG) {
        const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
        // For a page, WM_INITDIALOG carries the PROPSHEETPAGEA, so the object is one step further
        // away, in that structure's lParam.
        Attach(page, sheetPage ? reinterpret_cast<void*>(sheetPage->lParam) : nullptr);
    }
    return DialogMessage("property page procedure", AttachedTo<DialogTarget>(page), page, message, wParam, lParam);
}

void DetachTarget(HWND window) {
    if (window) Attach(window, nullptr);
}

}  // namespace quillo
