// Registration of the custom controls' window classes and the attachment of a control's
// object to its window. The object sits in the class's own extra bytes, not in
// GWLP_USERDATA, which belongs to whoever puts the control in a dialog.
#pragma once

#include <windows.h>

namespace hostcore {

constexpr const char* kFlyOffClassName = "CustToolBarFlyOff";

HINSTANCE ControlsModule();
// Registers "CustToolBar" (global, so dialogs of every module find it) and the fly-off
// popup class; later calls do nothing. False when registration failed.
bool EnsureControlClasses();
bool IsToolbarWindow(HWND window);

inline void AttachObject(HWND window, void* object) {
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
}

template <typename T>
T* AttachedObject(HWND window) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(window, 0));
}

// The object given to CreateWindowEx, attached at WM_NCCREATE.
template <typename T>
T* AttachOnCreate(HWND window, LPARAM lParam) {
    auto* object = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    AttachObject(window, object);
    return object;
}

}  // namespace hostcore
