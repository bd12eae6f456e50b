// The toolbar and button interfaces handed to plug-ins and the exported entry points.
// An interface holds only the toolbar's window (and a button's id) and looks its object
// up on every call, so one kept past the window's end answers harmlessly.
#include "ControlClasses.h"
#include "CustToolbar.h"
#include "CustomControls.h"

namespace hostcore {

namespace {

// Setters go through Change and getters through Read, so the lookup and the answer for a vanished
// button are written once each. The exception is SetCurFlyOff, which hands the work to the
// toolbar. The handle owns no state: two handles for one id see and change the same ToolbarButton.
class ButtonHandle final : public ICustButton {
public:
    ButtonHandle(HWND toolbar, int id) : toolbar_(toolbar), id_(id) {}

    int GetId() override { return id_; }
    void SetFlyOff(int count, const ToolImages* faces, int delay, int initialIndex, int direction,
                   int columns) override {
        // Capturing by reference is fine because Change runs the lambda before it returns. The
        // button copies the faces into its own vector, so the caller's array need only last for
        // this call. A null array or a count of 0 removes the fly-off.
        Change([&](ToolbarButton& b) { b.SetFlyOff(count, faces, delay, initialIndex, direction, columns); });
    }
    // 0 stands both for the first face and for a button that no longer exists.
    int GetCurFlyOff() override { return Read([](const ToolbarButton& b) { return b.CurrentFlyOff(); }); }
    void SetCurFlyOff(int index, int notify) override {
        // Not done through Change, since the notify choice has to reach the toolbar together with
        // the index.
        CustToolbar* toolbar = CustToolbar::FromWindow(toolbar_);
        if (toolbar) toolbar->SetCurrentFlyOff(id_, index, notify != 0);
    }
    int IsPressed() override { return Read([](const ToolbarButton& b) { return b.pressed ? 1 : 0; }); }
    void SetPressed(int onOff) override { Change([&](ToolbarButton& b) { b.pressed = onOff != 0; }); }
    void SetHighlightPressed(int onOff) override { Change([&](ToolbarButton& b) { b.highlightPressed = onOff != 0; }); }
    void SetHighlightColor(COLORREF colour) override { Change([&](ToolbarButton& b) { b.highlightColour = colour; }); }
    void SetRightClickNotify(int onOff) override { Change([&](ToolbarButton& b) { b.rightClickNotify = onOff != 0; }); }
    void Enable(int onOff) override { Change([&](ToolbarButton& b) { b.enabled = onOff != 0; }); }
    int IsEnabled() override { return Read([](const ToolbarButton& b) { return b.enabled ? 1 : 0; }); }

private:
    // Finds the button, applies the change, then tells the toolbar through ButtonChanged. The
    // order matters: the toolbar must see the new state. It is told even when the value set equals
    // the old one.
    template <typename F>
    void Change(F change) {
        CustToolbar* toolbar = CustToolbar::FromWindow(toolbar_);
        ToolbarButton* button = toolbar ? toolbar->FindButton(id_) : nullptr;
        if (!button) return;
        change(*button);
        toolbar->ButtonChanged(id_);
    }
    // The lambda's bool results are turned into 1 or 0 by the callers; a missing toolbar or button
    // reads as 0, so IsEnabled then answers disabled.
    template <typename F>
    int Read(F read) const {
        CustToolbar* toolbar = CustToolbar::FromWindow(toolbar_);
        ToolbarButton* button = toolbar ? toolbar->FindButton(id_) : nullptr;
        return button ? read(*button) : 0;
    }

    HWND toolbar_;
    int id_;
};

class ToolbarHandle final : public ICustToolbar {
public:
    explicit ToolbarHandle(HWND window) : window_(window) {}

    void SetImage(HIMAGELIST images) override {
        if (CustToolbar* t = Toolbar()) t->SetImages(images);
    }
    void AddTool(const ToolItem& item, int position) override {
        if (CustToolbar* t = Toolbar()) t->AddTool(item, position);
    }
    void SetBottomBorder(int onOff) override {
        if (CustToolbar* t = Toolbar()) t->SetBottomBorder(onOff != 0);
    }
    int ItemCount() override {
        CustToolbar* t = Toolbar();
        return t ? static_cast<int>(t->Entries().size()) : 0;
    }
    ICustButton* GetICustButton(int id) override {
        CustToolbar* t = Toolbar();
        // Each call allocates a new handle, which the caller gives back with ReleaseICustButton.
        // An id without a button, such as that of a separator or a control, gives null.
        return t && t->FindButton(id) ? new ButtonHandle(window_, id) : nullptr;
    }
    HWND GetItemWindow(int id) override {
        CustToolbar* t = Toolbar();
        return t ? t->ItemWindow(id) : nullptr;
    }
    // Asks for the toolbar instead of returning the stored handle directly, so the answer turns
    // null once the window has no toolbar attached.
    HWND GetWindow() override { return Toolbar() ? window_ : nullptr; }

private:
    CustToolbar* Toolbar() const { return CustToolbar::FromWindow(window_); }

    HWND window_;
};

}  // namespace

}  // namespace hostcore

// The module handle is not needed: the class is registered global in core.dll's name,
// which lets dialogs of every module use it.
CORE_API void InitCustomControls(HINSTANCE) { hostcore::EnsureControlClasses(); }

CORE_API ICustToolbar* GetICustToolbar(HWND control) {
    hostcore::EnsureControlClasses();
    // A window that is not a custom toolbar gives null. Otherwise the caller owns the new handle
    // and ends it with ReleaseICustToolbar.
    return hostcore::CustToolbar::FromWindow(control) ? new hostcore::ToolbarHandle(control) : nullptr;
}

// Every ICustToolbar and ICustButton comes from the functions above.
CORE_API void ReleaseICustToolbar(ICustToolbar* toolbar) { delete static_cast<hostcore::ToolbarHandle*>(toolbar); }

// Deletes just the handle; the button stays in its toolbar with its state. Null is allowed, as
// delete ignores it. The static_cast relies on ButtonHandle being the concrete type behind the
// pointer.
CORE_API void ReleaseICustButton(ICustButton* button) { delete static_cast<hostcore::ButtonHandle*>(button); }
