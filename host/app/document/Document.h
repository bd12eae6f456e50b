// The scene document: the file it came from and the native file it is saved to, whether
// it has unsaved changes (the undo history's position against the one it had when last
// saved or opened, so undoing back to it clears the mark), and the flows that New, Open,
// Import, Save and Exit go through, with their questions and progress.
#pragma once

#include "Progress.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>

namespace scenehost {

class ProgressDisplay;

class Document {
public:
    // Answers of the ask-to-save question, as MessageBoxA returns them.
    static constexpr int kSave = IDYES, kDiscard = IDNO, kCancel = IDCANCEL;

    // Called whenever the name or the modified state changes (the window title follows).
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
    // The native file Save writes to; "" for a new scene or one opened from another format.
    const std::string& Path() const { return path_; }
    std::string DisplayName() const;  // the file's name, or "Untitled"
    // What Save As proposes: the file's own name with the native extension ("" for none).
    std::string ProposedSavePath() const;
    // The scene changed (or the history moved): the modified mark is worked out afresh.
    void OnSceneChanged();

    // Unsaved changes: asks Yes/No/Cancel; Yes saves (asking for a path when there is
    // none). True when the caller may go on and drop the scene.
    bool ConfirmDiscard();

    bool New(bool askToSave);
    bool Demo();
    // Opens a native scene file, or an importable one (glTF, or a format Assimp reads,
    // which is then saved elsewhere, in the native format), as the document.
    bool Load(const std::string& path, bool askToSave, std::string* error);
    // Adds an importable file's nodes to the scene as one undo entry.
    bool Import(const std::string& path, std::string* error);
    bool Save(const std::string& path, std::string* error);

    // The menu's flows, with file dialogs and error boxes.
    bool OpenInteractive();
    bool ImportInteractive();
    bool SaveInteractive();
    bool SaveAsInteractive();

private:
    // The scene as it is now is what the document's files hold.
    void MarkSaved(const std::string& source, const std::string& path);
    void Notify();
    void ShowError(const std::string& text) const;
    void Log(const std::string& line) const;
    // Runs a replacement of the scene between the replace hooks.
    template <class F>
    bool Replacing(scenefiles::Progress& progress, F&& replace);
    bool AskPath(bool save, const char* title, const char* filter, const char* defaultExt, std::string* path) const;

    std::string source_;  // the file the scene came from or was saved to
    std::string path_;
    bool dirty_ = false;
    uint64_t savedPosition_ = 0;
    uint64_t savedUnrecorded_ = 0;
    HWND owner_ = nullptr;
    ProgressDisplay* display_ = nullptr;
    std::function<void(const std::string&)> log_;
    std::function<void()> listener_;
    std::function<void()> beforeReplace_, afterReplace_;
};

}  // namespace scenehost
