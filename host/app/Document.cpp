// The scene document and its ask-to-save flow.
#include "Document.h"

#include "SceneFiles.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"

#include <commdlg.h>

namespace scenehost {

namespace {

// Keeps a path and a dirty flag beside the global scene and decides when that scene may be
// replaced. The interactive calls collect the user's answers and a path, then hand over to Load or
// Save, which do the file work and report failures through error. New, Demo and Load swap the
// scene inside Replacing, so the before and after hooks surround the swap. Path and flag change
// through SetState, which also notifies the listener.
constexpr const char* kSceneFilter = "Scene files (*.json)\0*.json\0All files (*.*)\0*.*\0";

// "Importable scenes (...)\0*.gltf;*.glb;*.fbx;...\0All files (*.*)\0*.*\0"
std::string ImportFilter() {
    std::string patterns;
    for (const std::string& ext : scenefiles::ImportExtensions()) patterns += (patterns.empty() ? "*" : ";*") + ext;
    const char nul = '\0';
    // std::string(1, nul) makes this a string append; adding the char to the literal would only
    // offset a pointer by zero and lose the separator. The last nul plus the terminator of c_str()
    // form the double NUL that ends a filter list.
    return "Importable scenes (glTF, FBX, Collada, OBJ, 3DS, Blender and more)" + std::string(1, nul) + patterns +
           nul + "All files (*.*)" + nul + "*.*" + nul;
}

bool IsImported(const std::string& path) {
    return scenefiles::DocumentKindOf(path) != scenefiles::DocumentKind::Native;
}

}  // namespace

std::string Document::DisplayName() const {
    if (path_.empty()) return "Untitled";
    size_t slash = path_.find_last_of("\\/");
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void Document::MarkDirty() {
    // Only the step from clean to dirty reaches the listener; further edits return without a call.
    if (!dirty_) SetState(path_, true);
}

void Document::SetState(const std::string& path, bool dirty) {
    path_ = path;
    dirty_ = dirty;
    if (listener_) listener_();
}

void Document::ShowError(const std::string& text) const {
    MessageBoxA(owner_, text.c_str(), "scenehost", MB_OK | MB_ICONERROR);
}

// Yes lets the caller go on only if the save succeeds, so a cancelled file dialog or a write error
// keeps the scene. Cancel and a message box that could not be shown (result 0) both end in the
// default case.
bool Document::ConfirmDiscard() {
    if (!dirty_) return true;
    const std::string question = "Save changes to " + DisplayName() + "?";
    switch (MessageBoxA(owner_, question.c_str(), "scenehost", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case kSave: return SaveInteractive();
    case kDiscard: return true;
    default: return false;
    }
}

template <class F>
bool Document::Replacing(F&& replace) {
    if (beforeReplace_) beforeReplace_();
    bool ok = false;
    try {
        ok = replace();
    } catch (...) {
        // The after hook must run on an exception too, or the listeners released by the before
        // hook would stay detached.
        if (afterReplace_) afterReplace_();
        throw;
    }
    if (afterReplace_) afterReplace_();
    return ok;
}

bool Document::New(bool askToSave) {
    if (askToSave && !ConfirmDiscard()) return false;
    Replacing([] {
        hostcore::Scene::Get().Reset();
        return true;
    });
    // Set after the swap, so a MarkDirty call made during it cannot leave the new scene marked as
    // changed.
    SetState("", false);
    return true;
}

bool Document::Demo() {
    Replacing([] {
        scenefiles::BuildDemoScene();
        // The demo is where the user starts, not an edit to be undone.
        hostcore::UndoManager::Get().Clear();
        return true;
    });
    SetState("", false);
    return true;
}

bool Document::Load(const std::string& path, bool askToSave, std::string* error) {
    if (askToSave && !ConfirmDiscard()) {
        if (error) *error = "cancelled";
        return false;
    }
    bool loaded = Replacing([&] {
        // A failed load keeps the undo history here and returns below before SetState, so path_
        // and dirty_ hold their old values.
        if (!scenefiles::LoadSceneFile(path, error)) return false;
        hostcore::UndoManager::Get().Clear();
        return true;
    });
    if (!loaded) return false;
    // With an empty path the next Save goes through SaveAsInteractive instead of writing over the
    // imported file.
    if (IsImported(path))
        SetState("", true);
    else
        SetState(path, false);
    return true;
}

bool Document::Save(const std::string& path, std::string* error) {
    if (!scenefiles::SaveSceneFile(path, error)) return false;
    SetState(path, false);
    return true;
}

bool Document::AskPath(bool save, const char* filter, const char* defaultExt, std::string* path) const {
    char buffer[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = defaultExt;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // Cancelling and a dialog error look the same to the callers: false, no message, and *path
    // untouched.
    if (!chosen) return false;
    *path = buffer;
    return true;
}

bool Document::OpenInteractive() {
    if (!ConfirmDiscard()) return false;
    std::string path;
    if (!AskPath(false, kSceneFilter, "json", &path)) return false;
    std::string error;
    // Passes false because ConfirmDiscard has already asked; after a No the document is still
    // dirty, and true would ask again.
    if (Load(path, false, &error)) return true;
    ShowError(error);
    return false;
}

bool Document::ImportInteractive() {
    if (!ConfirmDiscard()) return false;
    std::string path;
    if (!AskPath(false, ImportFilter().c_str(), "gltf", &path)) return false;
    std::string error;
    if (Load(path, false, &error)) return true;
    ShowError(error);
    return false;
}

bool Document::SaveInteractive() {
    if (path_.empty()) return SaveAsInteractive();
    std::string error;
    // path_ travels by reference into SetState, which then assigns it to itself; std::string
    // allows that.
    if (Save(path_, &error)) return true;
    ShowError(error);
    return false;
}

bool Document::SaveAsInteractive() {
    std::string path;
    if (!AskPath(true, kSceneFilter, "json", &path)) return false;
    std::string error;
    if (Save(path, &error)) return true;
    ShowError(error);
    return false;
}

}  // namespace scenehost
