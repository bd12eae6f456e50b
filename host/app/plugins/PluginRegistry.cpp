// Plug-in libraries: loading, the class-descriptor queries and their sanity checks.
#include "plugins/PluginRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace scenehost {

namespace {

// More classes than any library offers: a count beyond it is garbage, not a catalogue.
constexpr int kMaxClassesPerLibrary = 256;
// Counted without the terminator; it bounds class names and categories alike.
constexpr UINT_PTR kMaxNameLength = 255;
// The descriptor's virtual slots that the host calls.
constexpr UINT_PTR kDescriptorSlots = 15;

// Searches for the last dot, so "Tool.v2.DLU" gives ".dlu"; a name without a dot gives an empty
// string.
std::string LowerExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // from 0x80 up would be as signed chars.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool IsPluginFileName(const std::string& name) {
    std::string ext = LowerExtension(name);
    return ext == ".dll" || ext == ".dlu";
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A text pointer a library handed us: null, unreadable or unterminated within the
// limit all count as no text.
bool ReadableText(const char* text, UINT_PTR limit) {
    // One byte more than the limit is probed, to leave room for the terminator of a text of
    // exactly limit characters.
    if (!text || IsBadStringPtrA(text, limit + 1)) return false;
    // strnlen stops at limit + 1 when it meets no terminator. With limit 255, a text of 255
    // characters passes and one of 256 fails.
    return strnlen(text, limit + 1) <= limit;
}

// Refuses empty names and control characters below 0x20; bytes from 0x80 up pass, so names in a
// local code page are accepted.
bool PrintableName(const char* text) {
    if (!ReadableText(text, kMaxNameLength) || !*text) return false;
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20) return false;
    return true;
}

// Checks the object's first pointer, which is its virtual table, and then the table's slots: 15
// pointers, 60 bytes in a 32-bit host and 120 in a 64-bit one. This must come before the first
// virtual call on a descriptor.
bool ReadableDescriptor(ClassDescriptor* descriptor) {
    if (!descriptor || IsBadReadPtr(descriptor, sizeof(void*))) return false;
    void* const* vtable = *reinterpret_cast<void* const* const*>(descriptor);
    return vtable && !IsBadReadPtr(vtable, kDescriptorSlots * sizeof(void*));
}

// GetProcAddress's generic pointer, as the export's real type.
template <class F>
F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Pads to eight digits, so 9000 becomes "0x00002328"; that is ten characters and a terminator,
// within the 16 bytes.
std::string Hex(unsigned long value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", value);
    return buf;
}

}  // namespace

// The entry points of one library; a null member means the export was not found.
struct PluginRegistry::Exports {
    LibDescriptionFn description = nullptr;
    LibNumberClassesFn numberClasses = nullptr;
    LibClassDescFn classDesc = nullptr;
    LibVersionFn version = nullptr;
};

PluginRegistry::~PluginRegistry() { UnloadAll(); }

int PluginRegistry::LoadFolder(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        log_("plug-in folder " + folder + " not found or empty");
        return 0;
    }
    // The names are gathered and the search closed before any library is loaded, because loading
    // runs the libraries' own code.
    std::vector<std::string> names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsPluginFileName(data.cFileName))
            names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    // The order decides which library wins when two offer a utility of the same name. The
    // comparison is by byte, so "Zeta.dll" comes before "alpha.dll".
    std::sort(names.begin(), names.end());
    int kept = 0;
    for (const std::string& name : names)
        if (LoadLibraryFile(folder + "\\" + name)) ++kept;
    log_("plug-ins: " + std::to_string(kept) + " of " + std::to_string(names.size()) + " libraries loaded from " +
         folder);
    return kept;
}

// The constant false lets callers log and fail in one return statement.
bool PluginRegistry::Reject(const std::string& name, const std::string& why) {
    log_("plug-in " + name + " skipped: " + why);
    return false;
}

// Loads the module, resolves the four exports, lets CollectClasses question the library, and only
// then records anything. A library without a single utility class is still kept and counts as
// loaded.
bool PluginRegistry::LoadLibraryFile(const std::string& path) {
    const std::string name = BaseName(path);
    // Keeps Windows from stopping the host with a message box when a file or dependency is
    // missing. The mode belongs to the whole process, so the old one is put back right after the
    // load.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // With this flag the library's dependencies are looked up in its own folder instead of the
    // host's.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(oldMode);
    if (!module) return Reject(name, "cannot be loaded (error " + std::to_string(GetLastError()) + ")");

    Exports exports;
    exports.description = Export<LibDescriptionFn>(module, "LibDescription");
    exports.numberClasses = Export<LibNumberClassesFn>(module, "LibNumberClasses");
    exports.classDesc = Export<LibClassDescFn>(module, "LibClassDesc");
    exports.version = Export<LibVersionFn>(module, "LibVersion");
    const char* missing = !exports.version         ? "LibVersion"
                          : !exports.numberClasses ? "LibNumberClasses"
                          : !exports.classDesc     ? "LibClassDesc"
                          : !exports.description   ? "LibDescription"
                                                   : nullptr;
    // Classes are staged here, not in utilities_, so a library rejected halfway leaves no
    // descriptor pointing into a module that has been freed.
    std::vector<UtilityClass> found;
    bool ok = missing ? Reject(name, std::string("missing export ") + missing)
                      : CollectClasses(name, exports, &found);
    if (!ok) {
        FreeLibrary(module);
        return false;
    }
    LoadedLibrary lib;
    lib.path = path;
    lib.module = module;
    lib.version = exports.version();
    const char* description = exports.description();
    lib.description = ReadableText(description, 1024) ? description : "";
    log_("plug-in " + name + " loaded: version " + Hex(lib.version) + ", \"" + lib.description + "\", " +
         std::to_string(found.size()) + " utility class(es)");
    for (UtilityClass& u : found) {
        u.libraryPath = path;
        utilities_.push_back(u);
    }
    libraries_.push_back(lib);
    return true;
}

// Bad answers reject the whole library, while classes that are merely unsuitable are skipped and
// the loop goes on.
bool PluginRegistry::CollectClasses(const std::string& name, const Exports& exports,
                                    std::vector<UtilityClass>* found) {
    const char* description = exports.description();
    // A null description is tolerated and later stored as an empty one; only a non-null pointer
    // without readable text rejects the library.
    if (description && !ReadableText(description, 1024)) return Reject(name, "description is not a text");
    const int count = exports.numberClasses();
    if (count < 0 || count > kMaxClassesPerLibrary)
        return Reject(name, "absurd class count " + std::to_string(count));
    for (int i = 0; i < count; ++i) {
        ClassDescriptor* descriptor = exports.classDesc(i);
        if (!ReadableDescriptor(descriptor))
            return Reject(name, "no class descriptor for class " + std::to_string(i));
        // Copied at once: a library may answer every text from one shared buffer.
        const char* nameText = descriptor->ClassName();
        if (!PrintableName(nameText)) return Reject(name, "class " + std::to_string(i) + " has no class name");
        const std::string className = nameText;
        if (descriptor->SuperClassID() != UTILITY_CLASS_ID || !descriptor->IsPublic()) continue;
        auto sameName = [&](const UtilityClass& u) { return u.className == className; };
        // The first holder of a name keeps it, whether it came from an earlier library or from
        // this one, so FindUtility has one match at most.
        if (std::any_of(utilities_.begin(), utilities_.end(), sameName) ||
            std::any_of(found->begin(), found->end(), sameName)) {
            log_("plug-in " + name + ": utility " + className + " already known, ignored");
            continue;
        }
        const char* category = descriptor->Category();
        UtilityClass u;
        u.className = className;
        u.category = ReadableText(category, kMaxNameLength) ? category : "";
        u.descriptor = descriptor;
        found->push_back(u);
    }
    return true;
}

// The comparison is case-sensitive. The pointer leads into utilities_, so loading another library
// or calling UnloadAll can invalidate it.
const UtilityClass* PluginRegistry::FindUtility(const std::string& className) const {
    for (const UtilityClass& u : utilities_)
        if (u.className == className) return &u;
    return nullptr;
}

void PluginRegistry::UnloadAll() {
    // The entries go first because their descriptors live in the modules freed next. Those are
    // freed in reverse order of loading.
    utilities_.clear();
    for (auto it = libraries_.rbegin(); it != libraries_.rend(); ++it) FreeLibrary(it->module);
    libraries_.clear();
}

}  // namespace scenehost
