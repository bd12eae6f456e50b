// Running sceneimport and reading its answer (the document it writes is described in
// host/importer/Answer.h).
#include "AssimpImport.h"

#include "FileAccess.h"
#include "FileFault.h"
#include "ImportNames.h"
#include "JsonAccess.h"
#include "Limits.h"
#include "LinuxProgram.h"
#include <windows.h>
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace scenefiles {
namespace {

using hostcore::NodeKind;

// Turns a model file into a scene description by running an external program and checking the JSON
// it prints. ImportWithAssimp makes sure the file opens, passes its Linux path to the program and
// hands the output to ReadImporterAnswer. That checks the header first, then either throws the
// program's own error or reads the materials and after them the nodes, which refer to materials by
// index. Wrong content is reported as a FileFault that names its place in the answer.
constexpr const char* kImporterName = "sceneimport";
constexpr uint64_t kAnswerVersion = 1;
constexpr size_t kMaxErrorBytes = 64 * 1024;
constexpr int kMaxAnswerDepth = 4;  // {"materials": [{"colour": [...]}]}

// A function-local static holds the one override shared by SetImporterProgram and ImporterProgram;
// empty means the default.
std::string& ProgramOverride() {
    static std::string path;
    return path;
}

std::string ExecutableFolder() {
    char buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // GetModuleFileNameA returns 0 on failure and the full buffer size when it had to cut the
    // path. Both give an empty string here and so the folder ".", never a truncated path.
    std::string path(buffer, n < MAX_PATH ? n : 0);
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Writes two digits per byte, high half first, so "/a" becomes "2f61". Spaces, quotes and
// non-ASCII bytes of a path thus travel on the command line as plain letters and digits.
std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, since a negative char would shift to a negative index into the digits.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// ---- the answer ----

constexpr const char* kAnswerPlace = "importer output";
// The root of the answer; the places of members and entries are derived from it with / and [].
const Place kTop;

// Catches surplus members only; missing ones are found by the RequireMember calls of the readers.
void RequireOnlyMembers(const Json& object, std::initializer_list<const char*> names, const Place& at) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(names.begin(), names.end(), [&](const char* n) { return it.key() == n; }))
            at.Fail("unexpected member " + QuoteBytes(it.key()));
    }
}

// Runs before the rest is interpreted, so output of another program or another version is reported
// as that and not as some odd member further down.
void CheckHeader(const Json& doc) {
    const std::string importer = RequireString(RequireMember(doc, "importer", kTop), kTop / "importer", 64);
    if (importer != kImporterName)
        (kTop / "importer").Fail("not the scene importer's answer (" + QuoteBytes(importer) + ")");
    const uint64_t version = RequireUnsigned(RequireMember(doc, "version", kTop), kTop / "version", UINT32_MAX);
    if (version != kAnswerVersion)
        (kTop / "version")
            .Fail("unsupported version " + std::to_string(version) + "; this host reads version " +
                  std::to_string(kAnswerVersion));
}

// null, or the index of an entry below limit.
int OptionalIndexBelow(const Json& value, const Place& at, size_t limit, const char* what) {
    if (value.is_null()) return -1;
    const uint64_t i = RequireUnsigned(value, at, UINT64_MAX);
    // Compared as 64 bits before the cast: 4294967296 would otherwise narrow to 0 and pass for a
    // valid index.
    if (i >= limit) at.Fail("index " + std::to_string(i) + " is not " + what);
    return int(i);
}

Color ReadColour(const Json& value, const Place& at) {
    RequireArray(value, at, 3);
    // Refuses arrays that are too short, before the three entries are accessed.
    if (value.size() != 3) at.Fail("expected three numbers 0..1");
    return Color{float(RequireNumberInRange(value[0], at[0], 0.0, 1.0)),
                 float(RequireNumberInRange(value[1], at[1], 0.0, 1.0)),
                 float(RequireNumberInRange(value[2], at[2], 0.0, 1.0))};
}

std::vector<hostcore::MaterialDesc> ReadMaterials(const Json& doc) {
    const Place at = kTop / "materials";
    const Json& list = RequireArray(RequireMember(doc, "materials", kTop), at, kMaxNodes);
    std::vector<hostcore::MaterialDesc> materials;
    materials.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Place here = at[i];
        const Json& m = RequireObject(list[i], here);
        RequireOnlyMembers(m, {"name", "colour"}, here);
        hostcore::MaterialDesc desc;
        desc.classId = STANDARD_MATERIAL_CLASS_ID;
        const std::string name = RequireString(RequireMember(m, "name", here), here / "name", kMaxImportedNameBytes);
        // The number is the position in the list, so a nameless first material is called
        // "material_0".
        desc.name = name.empty() ? "material_" + std::to_string(i) : name;
        desc.colour = ReadColour(RequireMember(m, "colour", here), here / "colour");
        // One entry is added per list element, none skipped, because nodes refer to materials by
        // this position.
        materials.push_back(std::move(desc));
    }
    return materials;
}

// The comparison is exact, and an unknown kind is a fault instead of falling back to a helper.
NodeKind ReadKind(const Json& value, const Place& at) {
    const std::string name = RequireString(value, at, 64);
    if (name == "geometry") return NodeKind::Geometry;
    if (name == "camera") return NodeKind::Camera;
    if (name == "light") return NodeKind::Light;
    if (name == "helper") return NodeKind::Helper;
    at.Fail("unknown kind " + QuoteBytes(name));
}

// The node columns, all of one length.
struct NodeColumns {
    const Json* names;
    const Json* parents;
    const Json* kinds;
    const Json* materials;
};

// Equal lengths are established here, so ReadNodes can use one index for all four columns. With
// five names and four kinds the fault reads "4 entries for 5 names".
NodeColumns ReadColumns(const Json& doc) {
    const Place at = kTop / "nodes";
    const Json& nodes = RequireObject(RequireMember(doc, "nodes", kTop), at);
    RequireOnlyMembers(nodes, {"names", "parents", "kinds", "materials"}, at);
    auto column = [&](const char* name) { return &RequireArray(RequireMember(nodes, name, at), at / name, kMaxNodes); };
    NodeColumns c{column("names"), column("parents"), column("kinds"), column("materials")};
    const size_t count = c.names->size();
    const std::pair<const char*, const Json*> others[] = {
        {"parents", c.parents}, {"kinds", c.kinds}, {"materials", c.materials}};
    for (const auto& [name, values] : others)
        if (values->size() != count)
            (at / name).Fail(std::to_string(values->size()) + " entries for " + std::to_string(count) + " names");
    return c;
}

SceneDesc ReadNodes(const Json& doc, const std::vector<hostcore::MaterialDesc>& materials) {
    const NodeColumns c = ReadColumns(doc);
    const Place at = kTop / "nodes";
    SceneDesc scene;
    // The names stay where UniqueNames sees them: the table never grows past this.
    scene.nodes.reserve(c.names->size());
    UniqueNames names(c.names->size());
    for (size_t i = 0; i < c.names->size(); ++i) {
        NodeDesc d;
        const std::string name = RequireString((*c.names)[i], (at / "names")[i], kMaxImportedNameBytes);
        // The fallback name also goes through Choose, since a real node may already be called
        // "node_3".
        d.name = names.Choose(name.empty() ? "node_" + std::to_string(i) : name);
        // Pre-order puts every parent before its children, so no chain can loop.
        d.parent = OptionalIndexBelow((*c.parents)[i], (at / "parents")[i], i, "an earlier node");
        d.kind = ReadKind((*c.kinds)[i], (at / "kinds")[i]);
        const int material =
            OptionalIndexBelow((*c.materials)[i], (at / "materials")[i], materials.size(), "a material");
        // Copies the description into the node; without a material the member keeps its default.
        if (material >= 0) d.material = materials[material];
        // Derived from the final unique name, not from the one in the file.
        d.colour = PaletteColour(d.name);
        scene.nodes.push_back(std::move(d));
        // Takes the string stored in the table, not the local one, which has been moved from.
        names.Take(scene.nodes.back().name);
    }
    return scene;
}

// The importer's own error, when the answer is one.
std::optional<std::string> ReadAnswerError(const Json& doc) {
    const Json* error = FindMember(doc, "error");
    if (!error) return std::nullopt;
    RequireOnlyMembers(doc, {"importer", "version", "error"}, kTop);
    return RequireString(*error, kTop / "error", kMaxErrorBytes);
}

}  // namespace

const std::vector<std::string>& AssimpExtensions() {
    // As Assimp 5.2 lists them (a test compares with the importer's own list).
    static const std::vector<std::string> kExtensions = {
        ".3d",  ".3ds",     ".3mf",       ".ac",      ".ac3d", ".acc",     ".amf",  ".ase", ".ask",  ".assbin",
        ".b3d", ".blend",   ".bsp",       ".bvh",     ".cob",  ".csm",     ".dae",  ".dxf", ".enff", ".fbx",
        ".hmp", ".ifc",     ".ifczip",    ".iqm",     ".irr",  ".irrmesh", ".lwo",  ".lws", ".lxo",  ".md2",
        ".md3", ".md5anim", ".md5camera", ".md5mesh", ".mdc",  ".mdl",     ".mesh", ".mot", ".ms3d", ".ndo",
        ".nff", ".obj",     ".off",       ".ogex",    ".pk3",  ".ply",     ".pmx",  ".prj", ".q3o",  ".q3s",
        ".raw", ".scn",     ".sib",       ".smd",     ".step", ".stl",     ".stp",  ".ter", ".uc",   ".vta",
        ".x",   ".x3d",     ".x3db",      ".xgl",     ".xml",  ".zae",     ".zgl",
    };
    return kExtensions;
}

// Expects the dot and lower case, as in the table: ".fbx" matches, "fbx" and ".FBX" do not.
bool IsAssimpExtension(const std::string& lowerExtension) {
    const auto& list = AssimpExtensions();
    return std::find(list.begin(), list.end(), lowerExtension) != list.end();
}

void SetImporterProgram(const std::string& path) { ProgramOverride() = path; }

// Evaluated on each call, so a changed override applies to the next import.
std::string ImporterProgram() {
    const std::string& chosen = ProgramOverride();
    return chosen.empty() ? ExecutableFolder() + "\\" + kImporterName : chosen;
}

SceneDesc ReadImporterAnswer(const std::string& text) {
    SceneDesc scene;
    std::optional<std::string> failure;
    try {
        const Json doc = ParseJsonDocument(text, kMaxAnswerDepth);
        RequireObject(doc, kTop);
        CheckHeader(doc);
        failure = ReadAnswerError(doc);
        if (!failure) {
            RequireOnlyMembers(doc, {"importer", "version", "materials", "nodes"}, kTop);
            scene = ReadNodes(doc, ReadMaterials(doc));
        }
    } catch (const FileFault& fault) {
        // Puts "importer output" in front of the place, so the user does not look for the fault in
        // the model file itself.
        const std::string& place = fault.Place();
        throw FileFault(place.empty() ? kAnswerPlace : kAnswerPlace + std::string(": ") + place, fault.what());
    }
    // Thrown outside the try block, so the importer's own message about the model does not get the
    // "importer output" place.
    if (failure) throw FileFault("", *failure);
    return scene;
}

SceneDesc ImportWithAssimp(const std::string& path) {
    { BinaryFile readable(path); }  // the same "cannot open" faults as every other format
    if (!RunningUnderWine())
        throw FileFault("", "this format is read by a Linux program, which this host can run only under Wine");
    const std::optional<std::string> linuxPath = LinuxPathOf(path);
    if (!linuxPath) throw FileFault("", "the file has no Linux path for the importer to open");
    const std::string program = ImporterProgram();
    ProgramOutput output;
    try {
        // The size limit applies to the program's output, not to the model file.
        output = RunLinuxProgram(program, {"--hex", Hex(*linuxPath)}, kMaxFileBytes);
    } catch (const std::runtime_error& e) {
        throw FileFault("", "cannot run the importer \"" + program + "\": " + e.what());
    }
    // Tested before parsing, so an oversized answer is reported by its size and not as broken
    // JSON.
    if (output.overflowed) throw FileFault(kAnswerPlace, "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    if (output.text.empty()) throw FileFault("", "the importer \"" + program + "\" ended without an answer");
    return ReadImporterAnswer(output.text);
}

}  // namespace scenefiles
