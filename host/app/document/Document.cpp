// The scene document and its ask-to-save flow.
#include "document/Document.h"

#include "windows/OperationProgress.h"
#include "SceneFiles.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "hostutil/Utf8.h"

#include <commdlg.h>

namespace scenehost {

namespace {

// Runs the document's flows and keeps track of unsaved changes. New, Demo and Load swap the scene
// inside Replacing, which brackets the swap with the two hooks, and then call MarkSaved to record
// the undo position and unrecorded count as the clean state. OnSceneChanged compares the scene
// with that record to work out the modified mark. Save also ends in MarkSaved, while Import calls
// OnSceneChanged and keeps the record. The interactive methods ask for a path, call the plain
// method and show its error text.
constexpr const char* kSceneFilter = "Scene files (*.json)\0*.json\0All files (*.*)\0*.*\0";

// "Importable scenes (...)\0*.gltf;*.glb;*.fbx;...\0", without the final NUL of a filter.
std::string ImportableFilterPart() {
    // Extensions carry their own dot, so ".gltf" and ".glb" become "*.gltf;*.glb".
    std::string patterns;
    for (const std::string& ext : scenefiles::ImportExtensions()) patterns += (patterns.empty() ? "*" : ";*") + ext;
    const char nul = '\0';
    // The first NUL has to be a string of its own: a literal plus a char is pointer arithmetic, so
    // adding 0 there would lose the separator.
    return "Importable scenes (glTF, FBX, Collada, OBJ, 3DS, Blender and more)" + std::string(1, nul) + patterns + nul;
}

std::string ImportFilter() {
    // The string ends in one NUL; the terminator that c_str() supplies is the second one, which
    // ends the dialog's filter list.
    return ImportableFilterPart() + "Scene files (*.json)" + '\0' + "*.json" + '\0' + "All files (*.*)" + '\0' + "*.*" +
           '\0';
}

std::string OpenFilter() {
    // Starting from a std::string makes each + '\0' append a character.
    return std::string("Scene files (*.json)") + '\0' + "*.json" + '\0' + ImportableFilterPart() + "All files (*.*)" +
           '\0' + "*.*" + '\0';
}

// Opened, such a file becomes the scene but is saved elsewhere, in the native format.
bool IsImported(const std::string& path) {
    return scenefiles::DocumentKindOf(path) != scenefiles::DocumentKind::Native;
}

// Takes either separator, so "C:\a/b.json" gives "b.json"; a path without one comes back whole.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NodeCountText() {
    // One node is left out of the count, so 5 gives "4 nodes"; the test for zero keeps the
    // unsigned subtraction from wrapping.
    const size_t count = hostcore::Scene::Get().NodeCount();
    return std::to_string(count > 0 ? count - 1 : 0) + " nodes";
}

// "1.234 s" of "1.234 s (reading ..., ...)".
std::string TotalOf(const std::string& timing) { return timing.substr(0, timing.find(" (")); }

}  // namespace

std::string Document::DisplayName() const { return source_.empty() ? "Untitled" : FileName(source_); }

// For a source of "C:\a\ship.fbx" with no native path this gives "C:\a\ship.json". Once path_ is
// set it is proposed unchanged.
std::string Document::ProposedSavePath() const {
    if (source_.empty() || !path_.empty()) return path_;
    const size_t dot = source_.find_last_of('.');
    return source_.substr(0, dot) + ".json";
}

void Document::Log(const std::string& line) const {
    if (log_) log_(line);
}

void Document::Notify() {
    if (listener_) listener_();
}

void Document::OnSceneChanged() {
    const hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    // The position is compared for inequality, not order: saved at 5, an undo to 4 makes the
    // document modified and a redo to 5 clears it again. Records in an open hold and changes made
    // outside the history count too, since the position alone would miss them.
    const bool dirty = undo.Position() != savedPosition_ || undo.HoldHasRecords() ||
                       hostcore::Scene::Get().UnrecordedChanges() != savedUnrecorded_;
    // The listener hears only of a flip, so this can be called after every small edit.
    if (dirty == dirty_) return;
    dirty_ = dirty;
    Notify();
}

// Notifies even when the mark was already clear, because the name may have changed. The clean
// state is read from the history at this moment, so callers first finish everything that moves it.
void Document::MarkSaved(const std::string& source, const std::string& path) {
    source_ = source;
    path_ = path;
    savedPosition_ = hostcore::UndoManager::Get().Position();
    savedUnrecorded_ = hostcore::Scene::Get().UnrecordedChanges();
    dirty_ = false;
    Notify();
}

void Document::ShowError(const std::string& text) const {
    MessageBoxA(owner_, text.c_str(), "scenehost", MB_OK | MB_ICONERROR);
}

bool Document::ConfirmDiscard() {
    if (!dirty_) return true;
    const std::string question = "Save changes to " + DisplayName() + "?";
    switch (MessageBoxA(owner_, question.c_str(), "scenehost", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // A failed save or a cancelled file dialog returns false here, which stops the caller from
    // dropping the unsaved scene.
    case kSave: return SaveInteractive();
    case kDiscard: return true;
    // Takes in Cancel and also the 0 that MessageBoxA returns when it fails, so the scene is kept.
    default: return false;
    }
}

// The after hook runs on success, on failure and on an exception, which is then passed on;
// otherwise whatever the before hook detached would stay detached.
template <class F>
bool Document::Replacing(scenefiles::Progress& progress, F&& replace) {
    if (beforeReplace_) beforeReplace_();
    bool ok = false;
    try {
        ok = replace();
    } catch (...) {
        if (afterReplace_) afterReplace_();
        throw;
    }
    progress.Phase("updating the panes", 1);
    if (afterReplace_) afterReplace_();
    return ok;
}

bool Document::New(bool askToSave) {
    if (askToSave && !ConfirmDiscard()) return false;
    // Made after the question, so the busy cursor isn't up while the user answers.
    BusyCursor busy;
    OperationProgress progress(display_, "New scene");
    progress.Phase("clearing the scene", 1);
    Replacing(progress, [] {
        hostcore::Scene::Get().Reset();
        return true;
    });
    MarkSaved("", "");
    Log("new scene in " + progress.Timing());
    return true;
}

bool Document::Demo() {
    Replacing(scenefiles::NoProgress(), [] {
        scenefiles::BuildDemoScene();
        // The demo is where the user starts, not an edit to be undone.
        hostcore::UndoManager::Get().Clear();
        return true;
    });
    // Comes after Clear, since the clean state is taken from the history's position.
    MarkSaved("", "");
    return true;
}

// When the file can't be read, the history isn't cleared and MarkSaved isn't reached, so the
// document keeps its name, path and modified mark.
bool Document::Load(const std::string& path, bool askToSave, std::string* error) {
    if (askToSave && !ConfirmDiscard()) {
        if (error) *error = "cancelled";
        Log("scene not loaded: cancelled");
        return false;
    }
    BusyCursor busy;
    OperationProgress progress(display_, "Loading " + FileName(path));
    std::string reason;
    bool loaded = Replacing(progress, [&] {
        if (!scenefiles::LoadSceneFile(path, &reason, progress)) return false;
        hostcore::UndoManager::Get().Clear();
        return true;
    });
    if (error) *error = reason;
    if (!loaded) {
        Log("scene not loaded: " + reason);
        return false;
    }
    // An imported file gets an empty native path, so the next Save goes through Save As and
    // doesn't write over the source.
    MarkSaved(path, IsImported(path) ? std::string() : path);
    // Read once, so the log and the final text give the same time.
    const std::string timing = progress.Timing();
    Log("scene loaded from " + path + ": " + NodeCountText() + " in " + timing);
    progress.SetFinalText("Loaded " + FileName(path) + ": " + NodeCountText() + " in " + TotalOf(timing));
    return true;
}

bool Document::Import(const std::string& path, std::string* error) {
    BusyCursor busy;
    OperationProgress progress(display_, "Importing " + FileName(path));
    std::string reason;
    // Taken before the import so that the difference afterwards is the number of nodes added.
    const size_t before = hostcore::Scene::Get().NodeCount();
    if (!scenefiles::ImportSceneFile(path, "Import " + FileName(path), &reason, progress)) {
        if (error) *error = reason;
        Log("scene not imported: " + reason);
        return false;
    }
    // The document keeps its name and clean state; the import is an edit like others, to be saved
    // or undone.
    OnSceneChanged();
    const std::string added = std::to_string(hostcore::Scene::Get().NodeCount() - before) + " nodes";
    const std::string timing = progress.Timing();
    Log("scene imported from " + path + ": " + added + " in " + timing);
    progress.SetFinalText("Imported " + FileName(path) + ": " + added + " in " + TotalOf(timing));
    return true;
}

bool Document::Save(const std::string& path, std::string* error) {
    BusyCursor busy;
    OperationProgress progress(display_, "Saving " + FileName(path));
    std::string reason;
    if (!scenefiles::SaveSceneFile(path, &reason, progress)) {
        if (error) *error = reason;
        Log("scene not saved: " + reason);
        return false;
    }
    // Reached only after a successful write. Source and native path become the same file, so a
    // document that came from another format is native from here on.
    MarkSaved(path, path);
    const std::string timing = progress.Timing();
    Log("scene saved to " + path + ": " + NodeCountText() + " in " + timing);
    progress.SetFinalText("Saved " + FileName(path) + " in " + TotalOf(timing));
    return true;
}

bool Document::AskPath(bool save, const char* title, const char* filter, const char* defaultExt,
                       std::string* path) const {
    // A path of MAX_PATH characters takes up to three bytes for each of them in UTF-8.
    char buffer[MAX_PATH * 3] = "";
    // Cut to one byte less than the buffer: copy() writes no terminator, and the zeroed last byte
    // serves as one.
    const std::string_view proposed = hostutil::CutUtf8(*path, sizeof buffer - 1);
    proposed.copy(buffer, proposed.size());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner_;
    ofn.lpstrTitle = title;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.lpstrDefExt = defaultExt;
    // OFN_NOCHANGEDIR keeps the dialog from moving the process's working directory, on which
    // relative paths depend.
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // Cancelling and a dialog error both end here, with the caller's path untouched.
    if (!chosen) return false;
    *path = buffer;
    return true;
}

bool Document::OpenInteractive() {
    if (!ConfirmDiscard()) return false;
    std::string path;
    if (!AskPath(false, "Open", OpenFilter().c_str(), "json", &path)) return false;
    std::string error;
    // Passes false because ConfirmDiscard has already asked, before the file dialog.
    if (Load(path, false, &error)) return true;
    ShowError(error);
    return false;
}

// Asks nothing about unsaved changes, since an import adds to the scene and drops nothing.
bool Document::ImportInteractive() {
    std::string path;
    if (!AskPath(false, "Import", ImportFilter().c_str(), "gltf", &path)) return false;
    std::string error;
    if (Import(path, &error)) return true;
    ShowError(error);
    return false;
}

// Without a native path, as in a new or imported scene, this turns into Save As.
bool Document::SaveInteractive() {
    if (path_.empty()) return SaveAsInteractive();
    std::string error;
    if (Save(path_, &error)) return true;
    ShowError(error);
    return false;
}

bool Document::SaveAsInteractive() {
    std::string path = ProposedSavePath();
    if (!AskPath(true, "Save As", kSceneFilter, "json", &path)) return false;
    std::string error;
    if (Save(path, &error)) return true;
    ShowError(error);
    return false;
}

}  // namespace scenehost
