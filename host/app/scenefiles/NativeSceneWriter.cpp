// Writing the native scene file. WriteNativeScene writes the text directly; the same text
// as building the document's JSON values and dumping them (WriteNativeSceneByDom, the
// reference it is checked against), at a fraction of the time and memory.
#include "NativeSceneFormat.h"

#include "Base64.h"
#include "FileFault.h"
#include "JsonText.h"
#include "Limits.h"
#include <nlohmann/json.hpp>

namespace scenefiles {
namespace {

using hostcore::NodeKind;
using OrderedJson = nlohmann::ordered_json;
// By default dump() throws on bytes that are not UTF-8; with this handler it writes U+FFFD in
// their place, so an odd byte in a name does not stop the save.
constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

// Both writers walk this table, so its order is the order of the names in "hideFlags". Reordering
// it changes the text of every file that hides two or more kinds.
constexpr NodeKind kHideableKinds[] = {NodeKind::Geometry, NodeKind::Shape,     NodeKind::Light, NodeKind::Camera,
                                       NodeKind::Helper,   NodeKind::SpaceWarp, NodeKind::Other};

// One name for each kind whose flag is set, in table order. Bits that match no kind in the table
// are dropped.
OrderedJson HiddenKindsJson(DWORD hideFlags) {
    // Made an array explicitly: a default value would dump as null, not [], when nothing is
    // hidden.
    OrderedJson hidden = OrderedJson::array();
    for (NodeKind kind : kHideableKinds)
        if (hideFlags & hostcore::HideFlagOf(kind)) hidden.push_back(hostcore::KindName(kind));
    return hidden;
}

// A place means something only beside a target, so without one it counts as unknown: target 4 with
// order 0 gives 0, target -1 with order 3 gives -1. Both writers turn -1 into null.
int TargetOrderOf(const NodeDesc& n) { return n.target < 0 || n.targetOrder < 0 ? -1 : n.targetOrder; }

// ---- shared: the bounds of what a file may hold, with their messages ----

[[noreturn]] void FailNode(const NodeDesc& n, const std::string& message) {
    throw FileFault("node \"" + n.name + "\"", message);
}

// Runs before any text is built, so an oversized scene fails at once. A count equal to the limit
// still passes.
void CheckSceneSize(const SceneDesc& scene) {
    if (scene.nodes.size() > kMaxNodes) throw FileFault("", "more than " + std::to_string(kMaxNodes) + " nodes");
    if (scene.namedSets.size() > kMaxNamedSets)
        throw FileFault("", "more than " + std::to_string(kMaxNamedSets) + " named selection sets");
}

// Can only run on the finished text. The shift turns bytes into whole MiB for the message.
void CheckFileSize(const std::string& out) {
    if (out.size() > kMaxFileBytes)
        throw FileFault("", "the scene needs more than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
}

// The bounds a file's chunks keep; owner null for the root's.
void CheckChunks(const std::vector<ChunkDesc>& chunks, const NodeDesc* owner) {
    // The null test on owner only decides which place the fault names; the bounds are the same for
    // the root and for nodes.
    if (chunks.size() > kMaxChunksPerNode) {
        if (owner) FailNode(*owner, "more than " + std::to_string(kMaxChunksPerNode) + " app-data chunks");
        throw FileFault("root", "more than " + std::to_string(kMaxChunksPerNode) + " app-data chunks");
    }
    for (const ChunkDesc& c : chunks) {
        // Measures the raw bytes, not their base64 text, which is about a third longer.
        if (c.data.size() > kMaxChunkBytes) {
            std::string message = "an app-data chunk is larger than " + std::to_string(kMaxChunkBytes) + " bytes";
            if (owner) FailNode(*owner, message);
            throw FileFault("root", message);
        }
    }
}

// A name as the file holds it, within the bounds a file's names keep. The host's names are
// UTF-8 already; the JSON text replaces whatever bytes are not.
const std::string& NameJson(const std::string& name, const NodeDesc* owner, const char* what) {
    // Length is counted in bytes, so a name of two-byte characters reaches the limit at half as
    // many characters. An empty name passes, and a name with both faults is reported as too long.
    std::string message;
    if (name.size() > kMaxNameBytes)
        message = std::string(what) + " is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    else if (name.find('\0') != std::string::npos)
        message = std::string(what) + " contains a NUL character";
    // Returns the caller's own string, not a copy, so the result is good only as long as that name
    // lives.
    if (message.empty()) return name;
    if (owner) FailNode(*owner, message);
    throw FileFault("named set \"" + name + "\"", message);
}

// ---- the reference: JSON values, dumped ----

OrderedJson ClassIdJson(Class_ID id) { return OrderedJson::array({id.PartA(), id.PartB()}); }

// The bounds are checked before the first chunk is encoded, so no time goes into base64 for a list
// that will be refused.
OrderedJson ChunksJson(const std::vector<ChunkDesc>& chunks, const NodeDesc* owner) {
    CheckChunks(chunks, owner);
    OrderedJson list = OrderedJson::array();
    for (const ChunkDesc& c : chunks) {
        // Ordered JSON keeps members in the order they are assigned, so these lines fix the order
        // in the text. AppendChunks must spell out the same order.
        OrderedJson j;
        j["classId"] = ClassIdJson(c.classId);
        j["superClassId"] = c.superClassId;
        j["subId"] = c.subId;
        j["data"] = EncodeBase64(c.data);
        list.push_back(std::move(j));
    }
    return list;
}

// The counterpart of AppendNode: a member added, moved or renamed in one needs the same change in
// the other, or the two texts part.
OrderedJson NodeJson(const NodeDesc& n, int index) {
    OrderedJson j;
    // Ids in the file start at 1 where indexes start at 0: the first node gets id 1, and its
    // children, whose parent index is 0, are written with parent 1. An index of -1 becomes null.
    j["id"] = index + 1;
    j["parent"] = n.parent < 0 ? OrderedJson(nullptr) : OrderedJson(n.parent + 1);
    j["kind"] = hostcore::KindName(n.kind);
    j["name"] = NameJson(n.name, &n, "the name");
    j["hidden"] = n.hidden;
    j["frozen"] = n.frozen;
    j["colour"] = OrderedJson::array({GetRValue(n.colour), GetGValue(n.colour), GetBValue(n.colour)});
    if (n.material) {
        OrderedJson m;
        m["classId"] = ClassIdJson(n.material->classId);
        m["name"] = NameJson(n.material->name, &n, "the material name");
        m["colour"] = OrderedJson::array({n.material->colour.r, n.material->colour.g, n.material->colour.b});
        OrderedJson keys = OrderedJson::array();
        for (const hostcore::ColourKey& k : n.material->keys) {
            OrderedJson key;
            key["time"] = k.time;
            key["colour"] = OrderedJson::array({k.colour.r, k.colour.g, k.colour.b});
            keys.push_back(std::move(key));
        }
        m["keys"] = std::move(keys);
        j["material"] = std::move(m);
    } else {
        j["material"] = nullptr;
    }
    j["target"] = n.target < 0 ? OrderedJson(nullptr) : OrderedJson(n.target + 1);
    // Compared with zero rather than tested for truth, because 0 is a real place: the node the
    // target names back.
    j["targetOrder"] = TargetOrderOf(n) < 0 ? OrderedJson(nullptr) : OrderedJson(TargetOrderOf(n));
    j["groupHead"] = n.groupHead;
    j["groupMember"] = n.groupMember;
    j["openGroup"] = n.openGroup;
    j["appData"] = ChunksJson(n.appData, &n);
    return j;
}

// Members are written as ids, index 4 as 5. A set without members keeps an empty array.
OrderedJson NamedSetJson(const NamedSetDesc& s) {
    OrderedJson j;
    j["name"] = NameJson(s.name, nullptr, "a set name");
    OrderedJson ids = OrderedJson::array();
    for (int n : s.nodes) ids.push_back(n + 1);
    j["nodes"] = std::move(ids);
    return j;
}

// One entry per line: readable, diffable, and a deep chain stays flat.
void AppendList(std::string& out, const char* name, const std::vector<std::string>& lines, bool last) {
    // Two entries A and B come out as the name and "[" on one line, A and B on lines of their own
    // indented by four spaces, and "]" indented by two. An empty list closes on its first line.
    // BeginEntry and EndList have to produce the same breaks.
    out += "  \"";
    out += name;
    out += "\": [";
    for (size_t i = 0; i < lines.size(); ++i) {
        out += i ? ",\n    " : "\n    ";
        out += lines[i];
    }
    out += lines.empty() ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

// ---- direct: the same text, written as it goes ----

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// The index is widened before 1 is added, so even the largest int, 2147483647, becomes 2147483648
// instead of overflowing.
void AppendId(std::string& out, int index) {
    if (index < 0)
        out += "null";
    else
        AppendJsonUnsigned(out, static_cast<unsigned long long>(index) + 1);
}

// No space follows the comma, because dump() without an indent writes none.
void AppendClassId(std::string& out, Class_ID id) {
    out += '[';
    AppendJsonUnsigned(out, id.PartA());
    out += ',';
    AppendJsonUnsigned(out, id.PartB());
    out += ']';
}

void AppendChunks(std::string& out, const std::vector<ChunkDesc>& chunks, const NodeDesc* owner) {
    CheckChunks(chunks, owner);
    out += '[';
    for (size_t i = 0; i < chunks.size(); ++i) {
        const ChunkDesc& c = chunks[i];
        // The comma leads each entry after the first, so the list cannot end in a stray one.
        out += i ? ",{\"classId\":" : "{\"classId\":";
        AppendClassId(out, c.classId);
        out += ",\"superClassId\":";
        AppendJsonUnsigned(out, c.superClassId);
        out += ",\"subId\":";
        AppendJsonUnsigned(out, c.subId);
        out += ",\"data\":";
        AppendJsonString(out, EncodeBase64(c.data));
        out += '}';
    }
    out += ']';
}

// Floating point as the library writes it: the shortest text that reads back the same.
void AppendColour(std::string& out, const Color& colour) {
    // Each component goes through the library's own conversion, so it matches the reference digit
    // for digit: 1 is written as 1.0. std::to_string would cut every value to six decimals.
    out += '[';
    out += OrderedJson(colour.r).dump();
    out += ',';
    out += OrderedJson(colour.g).dump();
    out += ',';
    out += OrderedJson(colour.b).dump();
    out += ']';
}

// A node without a material still gets the member, as null, since written files hold every member.
void AppendMaterial(std::string& out, const NodeDesc& n) {
    if (!n.material) {
        out += "null";
        return;
    }
    const hostcore::MaterialDesc& m = *n.material;
    out += "{\"classId\":";
    AppendClassId(out, m.classId);
    out += ",\"name\":";
    // The node is passed as owner, so a fault in a material's name is reported at the node that
    // carries it.
    AppendJsonString(out, NameJson(m.name, &n, "the material name"));
    out += ",\"colour\":";
    AppendColour(out, m.colour);
    out += ",\"keys\":[";
    for (size_t i = 0; i < m.keys.size(); ++i) {
        out += i ? ",{\"time\":" : "{\"time\":";
        // std::to_string keeps the minus sign of a time below zero, which AppendJsonUnsigned has
        // no place for.
        out += std::to_string(m.keys[i].time);
        out += ",\"colour\":";
        AppendColour(out, m.keys[i].colour);
        out += '}';
    }
    out += "]}";
}

// A name or chunk out of bounds throws halfway through the entry. That is harmless to the caller,
// because out is local to WriteNativeScene and is dropped with the exception.
void AppendNode(std::string& out, const NodeDesc& n, int index) {
    out += "{\"id\":";
    AppendJsonUnsigned(out, static_cast<unsigned long long>(index) + 1);
    out += ",\"parent\":";
    AppendId(out, n.parent);
    out += ",\"kind\":";
    AppendJsonString(out, hostcore::KindName(n.kind));
    out += ",\"name\":";
    AppendJsonString(out, NameJson(n.name, &n, "the name"));
    out += ",\"hidden\":";
    AppendBool(out, n.hidden);
    out += ",\"frozen\":";
    AppendBool(out, n.frozen);
    out += ",\"colour\":[";
    AppendJsonUnsigned(out, GetRValue(n.colour));
    out += ',';
    AppendJsonUnsigned(out, GetGValue(n.colour));
    out += ',';
    AppendJsonUnsigned(out, GetBValue(n.colour));
    out += "],\"material\":";
    AppendMaterial(out, n);
    out += ",\"target\":";
    AppendId(out, n.target);
    out += ",\"targetOrder\":";
    // The same rule as in NodeJson: null for an unknown place, while 0 is written as a number.
    if (TargetOrderOf(n) < 0)
        out += "null";
    else
        AppendJsonUnsigned(out, static_cast<unsigned long long>(TargetOrderOf(n)));
    out += ",\"groupHead\":";
    AppendBool(out, n.groupHead);
    out += ",\"groupMember\":";
    AppendBool(out, n.groupMember);
    out += ",\"openGroup\":";
    AppendBool(out, n.openGroup);
    out += ",\"appData\":";
    AppendChunks(out, n.appData, &n);
    out += '}';
}

void AppendNamedSet(std::string& out, const NamedSetDesc& s) {
    out += "{\"name\":";
    AppendJsonString(out, NameJson(s.name, nullptr, "a set name"));
    out += ",\"nodes\":[";
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        if (i) out += ',';
        // Needs a real index, as there is no null branch like the one in AppendId.
        // CaptureNamedSets leaves out the nodes it cannot place.
        AppendJsonUnsigned(out, static_cast<unsigned long long>(s.nodes[i]) + 1);
    }
    out += "]}";
}

// Where AppendList puts each entry of a list.
void BeginEntry(std::string& out, size_t i) { out += i ? ",\n    " : "\n    "; }
// With a count of 0 no BeginEntry has run, so the bracket closes on the line that opened it. The
// last list takes no comma, as JSON allows none before the closing brace.
void EndList(std::string& out, size_t count, bool last) {
    out += count == 0 ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

}  // namespace

// Only the entries are JSON values, each dumped to a single line; the frame around them is put
// together by hand, which gives one entry per line.
std::string WriteNativeSceneByDom(const SceneDesc& scene) {
    CheckSceneSize(scene);

    std::string out = "{\n";
    out += "  \"format\": " + OrderedJson(kNativeFormatName).dump() + ",\n";
    out += "  \"version\": " + std::to_string(kNativeFormatVersion) + ",\n";
    out += "  \"hideFlags\": " + HiddenKindsJson(scene.hideFlags).dump() + ",\n";
    out += "  \"currentTime\": " + std::to_string(scene.currentTime) + ",\n";
    OrderedJson root;
    root["appData"] = ChunksJson(scene.rootAppData, nullptr);
    // Needs no replacement handler: base64 is plain ASCII.
    out += "  \"root\": " + root.dump() + ",\n";

    std::vector<std::string> lines;
    lines.reserve(scene.nodes.size());
    for (size_t i = 0; i < scene.nodes.size(); ++i)
        lines.push_back(NodeJson(scene.nodes[i], int(i)).dump(-1, ' ', false, kReplace));
    AppendList(out, "nodes", lines, false);
    lines.clear();
    for (const NamedSetDesc& s : scene.namedSets)
        lines.push_back(NamedSetJson(s).dump(-1, ' ', false, kReplace));
    AppendList(out, "namedSets", lines, true);
    out += "}\n";
    CheckFileSize(out);
    return out;
}


// Checks in the same order as the reference (sizes, root chunks, nodes, sets, total size), so a
// scene with several faults gets the same first message from both.
std::string WriteNativeScene(const SceneDesc& scene, Progress& progress) {
    CheckSceneSize(scene);
    std::string out = "{\n  \"format\": ";
    AppendJsonString(out, kNativeFormatName);
    out += ",\n  \"version\": ";
    AppendJsonUnsigned(out, kNativeFormatVersion);
    out += ",\n  \"hideFlags\": [";
    // Kinds are skipped along the way, so the loop's position cannot tell whether a comma is due:
    // with only shape and camera hidden, shape comes second in the table but first in the list.
    bool first = true;
    for (NodeKind kind : kHideableKinds) {
        if (!(scene.hideFlags & hostcore::HideFlagOf(kind))) continue;
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, hostcore::KindName(kind));
    }
    out += "],\n  \"currentTime\": ";
    out += std::to_string(scene.currentTime);
    out += ",\n  \"root\": {\"appData\":";
    AppendChunks(out, scene.rootAppData, nullptr);
    out += "},\n  \"nodes\": [";
    // Saved nodes take some two hundred bytes each.
    out.reserve(out.size() + scene.nodes.size() * 224);
    // Steps are nodes, and Advance gets the number finished, so the last call equals the total. An
    // empty scene gets the phase and no Advance.
    progress.Phase("writing", scene.nodes.size());
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        BeginEntry(out, i);
        AppendNode(out, scene.nodes[i], static_cast<int>(i));
        progress.Advance(i + 1);
    }
    EndList(out, scene.nodes.size(), false);
    out += "  \"namedSets\": [";
    for (size_t i = 0; i < scene.namedSets.size(); ++i) {
        BeginEntry(out, i);
        AppendNamedSet(out, scene.namedSets[i]);
    }
    EndList(out, scene.namedSets.size(), true);
    out += "}\n";
    CheckFileSize(out);
    return out;
}

}  // namespace scenefiles
