// The host application's modal dialogs: a base mapping WM_INITDIALOG, IDOK and IDCANCEL
// to members, and the text prompt, pick list and node properties built on it.
#pragma once

#include <windows.h>
#include <optional>
#include <string>
#include <vector>

namespace hostcore {
class HostNode;
}

namespace scenehost {

class ModalDialog {
public:
    virtual ~ModalDialog() = default;
    // True when the dialog was closed with OK.
    bool Run(HWND owner, int templateId);

protected:
    virtual void OnInit() {}
    // False keeps the dialog open.
    virtual bool OnOK() { return true; }
    virtual void OnCommand(int, int) {}
    // An owner-drawn control's item; false leaves it to the default.
    virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }

    std::string ItemText(int id) const;
    HWND dialog_ = nullptr;

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

class TextPromptDialog : public ModalDialog {
public:
    TextPromptDialog(std::string caption, std::string label, std::string text)
        : caption_(std::move(caption)), label_(std::move(label)), text_(std::move(text)) {}
    bool Run(HWND owner);
    const std::string& Text() const { return text_; }

private:
    void OnInit() override;
    bool OnOK() override;

    std::string caption_, label_, text_;
};

// The list holds no strings of its own: it has the items' count and asks for each item as
// it draws it, so a list of a million nodes opens at once.
class PickListDialog : public ModalDialog {
public:
    PickListDialog(std::string caption, std::string label, std::vector<std::string> items)
        : caption_(std::move(caption)), label_(std::move(label)), items_(std::move(items)) {}
    bool Run(HWND owner);
    int Choice() const { return choice_; }

private:
    void OnInit() override;
    bool OnOK() override;
    void OnCommand(int id, int code) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

    std::string caption_, label_;
    std::vector<std::string> items_;
    int choice_ = -1;
};

// Name, hidden and frozen of the selected nodes; a box left indeterminate (mixed
// selection) or a name left alone changes nothing.
class NodePropertiesDialog : public ModalDialog {
public:
    explicit NodePropertiesDialog(std::vector<hostcore::HostNode*> nodes) : nodes_(std::move(nodes)) {}
    bool Run(HWND owner);
    std::optional<std::string> newName;
    std::optional<bool> hidden, frozen;

private:
    void OnInit() override;
    bool OnOK() override;
    void InitCheck(int id, bool (*state)(hostcore::HostNode*));
    std::optional<bool> ReadCheck(int id) const;

    std::vector<hostcore::HostNode*> nodes_;
};

}  // namespace scenehost
