// Entry points of the scene documents: the format is chosen by extension, every fault is
// reported as "file: place: what", and the scene is replaced only once a document has
// been read and checked completely.
#include "SceneFiles.h"

#include "AssimpImport.h"
#include "DemoScene.h"
#include "FileAccess.h"
#include "FileFault.h"
#include "GltfImport.h"
#include "Limits.h"
#include "NativeSceneFormat.h"
#include "SceneTransfer.h"
#include "hostcore/Scene.h"
#include <algorithm>
#include <cctype>
#include <new>

namespace scenefiles {
namespace {

// Loads, imports and saves scene documents, the extension alone choosing the reader. Loading and
// importing first read the path into a local SceneDesc through ReadChecked, which turns exceptions
// into error text, and only then touch the host's scene through BuildScene or MergeScene. Saving
// runs the other way: capture the scene, turn it into text, write the text. These three return
// false on a handled failure and fill the error string if the caller passed one.
std::string LowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, so "a.b/scene" has no extension. Otherwise
    // the dot is kept: "x.GLB" gives ".glb".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    // The unsigned char parameter matters: tolower must not be given the negative values that
    // bytes from 0x80 up have in a signed char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string ReadText(const std::string& path) {
    if (DocumentKindOf(path) != DocumentKind::GltfBinary) return ReadWholeFile(path, kMaxFileBytes);
    BinaryFile file(path);
    return ReadGlbJsonChunk(file);
}

SceneDesc ReadDocument(const std::string& path, Progress& progress) {
    if (DocumentKindOf(path) == DocumentKind::Assimp) {
        // The importer reads the file itself.
        progress.Phase("importing", 1);
        return ImportWithAssimp(path);
    }
    progress.Phase("reading", 1);
    const std::string text = ReadText(path);
    progress.Phase("parsing", text.size());
    if (DocumentKindOf(path) == DocumentKind::Native) return ReadNativeScene(text, progress);
    return ImportGltfJson(text, progress);
}

bool Report(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// The document read into desc, or false with its fault described.
bool ReadChecked(const std::string& path, SceneDesc* desc, std::string* error, Progress& progress) {
    // bad_alloc is caught before std::exception, its base class, or it would be reported by its
    // bare what() text. desc is assigned only once ReadDocument has returned, so a throw from the
    // reader leaves it unchanged.
    try {
        *desc = ReadDocument(path, progress);
        return true;
    } catch (const FileFault& fault) {
        return Report(error, fault.Describe(path));
    } catch (const std::bad_alloc&) {
        return Report(error, path + ": not enough memory to read the file");
    } catch (const std::exception& e) {
        return Report(error, path + ": " + e.what());
    }
}

}  // namespace

// An unknown extension, or none at all, counts as native, so such a path can be both loaded and
// saved but not imported.
DocumentKind DocumentKindOf(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".gltf") return DocumentKind::GltfText;
    if (ext == ".glb") return DocumentKind::GltfBinary;
    if (IsAssimpExtension(ext)) return DocumentKind::Assimp;
    return DocumentKind::Native;
}

std::vector<std::string> ImportExtensions() {
    std::vector<std::string> list = {".gltf", ".glb"};
    list.insert(list.end(), AssimpExtensions().begin(), AssimpExtensions().end());
    return list;
}

bool LoadSceneFile(const std::string& path, std::string* error, Progress& progress) {
    SceneDesc desc;
    if (!ReadChecked(path, &desc, error, progress)) return false;
    try {
        BuildScene(desc, progress);
    } catch (const std::bad_alloc&) {
        // The old scene is gone by now; an empty one is better than half of the new one.
        hostcore::Scene::Get().Reset();
        return Report(error, path + ": not enough memory to build the scene");
    }
    return true;
}

bool ImportSceneFile(const std::string& path, const std::string& label, std::string* error, Progress& progress) {
    // A native scene file merges with its nodes' app data, as it was saved.
    SceneDesc desc;
    if (!ReadChecked(path, &desc, error, progress)) return false;
    try {
        MergeScene(std::move(desc), label, progress);
    } catch (const std::bad_alloc&) {
        return Report(error, path + ": not enough memory to import the scene");
    }
    return true;
}

bool SaveSceneFile(const std::string& path, std::string* error, Progress& progress) {
    if (DocumentKindOf(path) != DocumentKind::Native)
        return Report(error, path + ": scenes are saved in the native format; " + LowerExtension(path) +
                                 " files are for import only");
    // The whole text is built in memory before the file is touched, so a fault while capturing or
    // formatting leaves an existing file at path as it was.
    std::string text;
    try {
        text = WriteNativeScene(CaptureScene(progress), progress);
    } catch (const FileFault& fault) {
        return Report(error, fault.Describe(path));
    } catch (const std::bad_alloc&) {
        return Report(error, path + ": not enough memory to save the scene");
    }
    std::string reason;
    progress.Phase("writing the file", 1);
    if (!WriteFileAtomically(path, text, &reason)) return Report(error, path + ": " + reason);
    return true;
}

void BuildDemoScene() { BuildScene(DemoSceneDesc()); }

}  // namespace scenefiles
