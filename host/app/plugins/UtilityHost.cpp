// Opening and closing utilities in the command panel.
#include "plugins/UtilityHost.h"

#include "windows/CommandPanel.h"
#include "plugins/PluginRegistry.h"

namespace scenehost {

// Switches the command panel between utilities, holding at most one open object. Opening looks the
// class up, closes the current utility, creates the new object and starts its editing; closing
// runs the same steps backwards. The change listener is called last in both.
bool UtilityHost::Open(const std::string& className) {
    if (object_ && openName_ == className) return true;
    const UtilityClass* utility = plugins_.FindUtility(className);
    if (!utility) {
        log_("no utility named " + className);
        return false;
    }
    // Reached only for a known name, so a mistyped one leaves the current utility open.
    Close();
    auto* object = static_cast<UtilityObject*>(utility->descriptor->Create(0));
    if (!object) {
        log_("utility " + className + " did not create its object");
        return false;
    }
    object_ = object;
    openName_ = className;
    panel_.ShowOpenUtility(openName_);
    log_("utility " + className + " opened");
    object_->BeginEditing(GetCOREInterface(), this);
    if (changed_) changed_();
    return true;
}

void UtilityHost::Close() {
    if (!object_) return;
    UtilityObject* object = object_;
    const std::string name = openName_;
    // Cleared before the utility's code runs, so a nested Close returns at once.
    object_ = nullptr;
    openName_.clear();
    object->EndEditing(GetCOREInterface(), this);
    object->DeleteThis();
    // A utility that forgot a page does not leave it behind in the panel.
    panel_.RemoveAllPages();
    panel_.ShowOpenUtility("");
    log_("utility " + name + " closed");
    if (changed_) changed_();
}

HWND UtilityHost::Page() const {
    if (!object_) return nullptr;
    auto pages = panel_.Pages();
    return pages.empty() ? nullptr : pages.front();
}

// Only posts a request, as the caller may still be running code of the object that Close deletes.
void UtilityHost::CloseUtility() { panel_.PostCloseRequest(); }

}  // namespace scenehost
