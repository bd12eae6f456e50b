// The scene document: where it was last loaded from or saved to, whether it has unsaved
// changes, and the ask-to-save flow that New, Open, Import and Exit go through.
#pragma once

#include "Progress.h"

#include <windows.h>
#include <functional>
#include <string>

namespace scenehost {

class ProgressDisplay;

class Document {
public:
    // Answers of the ask-to-save question, as MessageBoxA returns them.
    static constexpr int kSave = IDYES, kDiscard = IDNO, kCancel = IDCANCEL;

    // Called whenever the path or the dirty state changes (the window title follows).
    void SetStateListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Called around every replacement of the scene (New, Demo, Load), whether it
    // succeeds or not: the explorer lets go of the old scene's nodes and observes anew.
    void SetReplaceHooks(std::function<void()> before, std::function<void()> after) {
        beforeReplace_ = std::move(before);
        afterReplace_ = std::move(after);
    }
    // Where interactive questions and errors are shown (owner of the message boxes).
    void SetOwner(HWND owner) { owner_ = owner; }
    // Where loading and saving show their progress (may be null), and where they say how
    // it went and how long it took.
    void SetProgressDisplay(ProgressDisplay* display) { display_ = display; }
    void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    bool IsDirty() const { return dirty_; }
    const std::string& Path() const { return path_; }
    std::string DisplayName() const;  // file name, or "Untitled"
    void MarkDirty();

    // Unsaved changes: asks Yes/No/Cancel; Yes saves (asking for a path when there is
    // none). True when the caller may go on and drop the scene.
    bool ConfirmDiscard();

    bool New(bool askToSave);
    bool Demo();
    // A native scene becomes the document; an imported glTF scene has no path and
    // counts as unsaved, so it is never dropped silently.
    bool Load(const std::string& path, bool askToSave, std::string* error);
    bool Save(const std::string& path, std::string* error);

    // The menu's flows, with file dialogs and error boxes.
    bool OpenInteractive();
    bool ImportInteractive();
    bool SaveInteractive();
    bool SaveAsInteractive();

private:
    void SetState(const std::string& path, bool dirty);
    void ShowError(const std::string& text) const;
    void Log(const std::string& line) const;
    // Runs a replacement of the scene between the replace hooks.
    template <class F>
    bool Replacing(scenefiles::Progress& progress, F&& replace);
    bool AskPath(bool save, const char* filter, const char* defaultExt, std::string* path) const;

    std::string path_;
    bool dirty_ = false;
    HWND owner_ = nullptr;
    ProgressDisplay* display_ = nullptr;
    std::function<void(const std::string&)> log_;
    std::function<void()> listener_;
    std::function<void()> beforeReplace_, afterReplace_;
};

}  // namespace scenehost
