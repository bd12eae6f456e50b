// Reading the native scene file: the checked reader, and the entry that tries the quick one first.
#include "NativeSceneFormat.h"

#include "Base64.h"
#include "JsonAccess.h"
#include "Limits.h"
#include <unordered_map>

namespace scenefiles {
namespace {

using hostcore::NodeKind;

// Parses the text into a document tree and walks it, passing a Place along so that a failure can
// say where in the file it lies. ReadIds first maps the nodes' ids to their indexes, which lets
// ReadNode and ReadNamedSets resolve references at once, even to later nodes. Parent loops are
// looked for when the nodes are complete. ReadNativeScene returns the quick reader's scene as it
// is when there is one, so a rule added to this reader has to be added to that one as well.
constexpr uint64_t kMaxU32 = 0xFFFFFFFFu;

// Four characters for each started group of three bytes: a 5-byte chunk would need (5 + 2) / 3 * 4
// = 8.
constexpr size_t kMaxBase64Chars = (kMaxChunkBytes + 2) / 3 * 4;

// ---- reading ----

using IdMap = std::unordered_map<uint64_t, int>;

// An array of exactly count entries, as the format has it.
void RequireEntries(const Json& value, const Place& at, size_t count, const char* what) {
    // No size limit here, so that a wrong length reaches the next check, whose message says what
    // was expected and how many were found.
    RequireArray(value, at, SIZE_MAX);
    if (value.size() != count) at.Fail(std::string("expected ") + what + ", found " + std::to_string(value.size()));
}

Class_ID ReadClassId(const Json& value, const Place& at) {
    RequireEntries(value, at, 2, "two numbers");
    using Part = unsigned long;
    // The limit is applied before the cast, so a number above 32 bits fails with its place instead
    // of being cut down.
    return Class_ID(Part(RequireUnsigned(value[0], at[0], kMaxU32)), Part(RequireUnsigned(value[1], at[1], kMaxU32)));
}

COLORREF ReadObjectColour(const Json& value, const Place& at) {
    RequireEntries(value, at, 3, "three numbers 0..255");
    return RGB(RequireUnsigned(value[0], at[0], 255), RequireUnsigned(value[1], at[1], 255),
               RequireUnsigned(value[2], at[2], 255));
}

TimeValue ReadTime(const Json& value, const Place& at) {
    const double t = RequireNumberInRange(value, at, -2147483648.0, 2147483647.0);
    // The range check above makes the cast valid; converting back then exposes a fraction, as 0.5
    // becomes 0 and no longer matches.
    if (t != static_cast<double>(static_cast<TimeValue>(t))) at.Fail("expected a whole number of ticks");
    return static_cast<TimeValue>(t);
}

Color ReadMaterialColour(const Json& value, const Place& at) {
    // The count is checked before the entries are indexed, so value[2] exists below.
    RequireEntries(value, at, 3, "three numbers 0..1");
    Color c;
    c.r = float(RequireNumberInRange(value[0], at[0], 0.0, 1.0));
    c.g = float(RequireNumberInRange(value[1], at[1], 0.0, 1.0));
    c.b = float(RequireNumberInRange(value[2], at[2], 0.0, 1.0));
    return c;
}

std::string ReadName(const Json& value, const Place& at) {
    return RequireString(value, at, kMaxNameBytes);
}

bool ReadFlag(const Json& object, const char* name, const Place& at) {
    const Json* v = FindMember(object, name);
    // A missing flag counts as false, but one that is present must be a boolean.
    return v ? RequireBool(*v, at / name) : false;
}

std::optional<hostcore::MaterialDesc> ReadMaterial(const Json& value, const Place& at) {
    // Null and a missing member both leave the node without a material.
    if (value.is_null()) return std::nullopt;
    RequireObject(value, at);
    hostcore::MaterialDesc m;
    m.classId = ReadClassId(RequireMember(value, "classId", at), at / "classId");
    m.name = ReadName(RequireMember(value, "name", at), at / "name");
    m.colour = ReadMaterialColour(RequireMember(value, "colour", at), at / "colour");
    if (const Json* keys = FindMember(value, "keys")) {
        const Place keysAt = at / "keys";
        RequireArray(*keys, keysAt, kMaxColourKeys);
        for (size_t i = 0; i < keys->size(); ++i) {
            const Place here = keysAt[i];
            const Json& k = RequireObject((*keys)[i], here);
            hostcore::ColourKey key;
            key.time = ReadTime(RequireMember(k, "time", here), here / "time");
            key.colour = ReadMaterialColour(RequireMember(k, "colour", here), here / "colour");
            // With times 0, 320, 160 the third key fails, and the message names keys[1] and its
            // time 320. The index i - 1 cannot wrap, because a key already stored means i is at
            // least 1.
            if (!m.keys.empty() && key.time <= m.keys.back().time)
                (here / "time")
                    .Fail(std::to_string(key.time) + " is not after the time of keys[" + std::to_string(i - 1) + "] (" +
                          std::to_string(m.keys.back().time) + "); keys are in increasing time");
            m.keys.push_back(key);
        }
    }
    return m;
}

DWORD ReadHideFlags(const Json& value, const Place& at) {
    // A list longer than the kinds repeats one or names an unknown one: the loop says which.
    RequireArray(value, at, SIZE_MAX);
    DWORD flags = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string name = RequireString(value[i], at[i], 64);
        std::optional<NodeKind> kind = hostcore::KindFromName(name);
        if (!kind || *kind == NodeKind::Root) at[i].Fail("unknown kind " + QuoteBytes(name));
        const DWORD flag = hostcore::HideFlagOf(*kind);
        // The test is on the kind's bit, which is set once the kind has been listed. The failure
        // is placed at the list as a whole, not at the entry.
        if (flags & flag) at.FailThat("lists " + QuoteBytes(name) + " twice");
        flags |= flag;
    }
    return flags;
}

std::vector<ChunkDesc> ReadChunks(const Json& value, const Place& at) {
    RequireArray(value, at, kMaxChunksPerNode);
    std::vector<ChunkDesc> chunks;
    for (size_t i = 0; i < value.size(); ++i) {
        const Place here = at[i];
        const Json& c = RequireObject(value[i], here);
        ChunkDesc chunk;
        chunk.classId = ReadClassId(RequireMember(c, "classId", here), here / "classId");
        chunk.superClassId =
            SClass_ID(RequireUnsigned(RequireMember(c, "superClassId", here), here / "superClassId", kMaxU32));
        chunk.subId = DWORD(RequireUnsigned(RequireMember(c, "subId", here), here / "subId", kMaxU32));
        const std::string text = RequireString(RequireMember(c, "data", here), here / "data", kMaxBase64Chars);
        // Receives the position of the offending character for the message below.
        size_t bad = 0;
        std::optional<std::string> bytes = DecodeBase64(text, &bad);
        if (!bytes) (here / "data").Fail("invalid base64 at character " + std::to_string(bad));
        // The text's bound lets through up to two bytes more than a chunk may hold, which
        // could then not be saved.
        if (bytes->size() > kMaxChunkBytes)
            (here / "data").Fail("decodes to more than " + std::to_string(kMaxChunkBytes) + " bytes");
        chunk.data = std::move(*bytes);
        // Compares with the earlier chunks only, before this one is added. The work grows with the
        // square of the count, which kMaxChunksPerNode bounds.
        for (size_t j = 0; j < chunks.size(); ++j) {
            const ChunkDesc& o = chunks[j];
            if (o.classId == chunk.classId && o.superClassId == chunk.superClassId && o.subId == chunk.subId)
                here.Fail("the same class id, super class id and sub id as appData[" + std::to_string(j) + "]");
        }
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

// An id member: null (when allowed) gives -1, otherwise the index of a known node.
int ReadNodeRef(const Json& value, const Place& at, const IdMap& ids) {
    // Null is accepted here for any caller; one that needs a real node has to reject -1 itself, as
    // ReadNamedSets does.
    if (value.is_null()) return -1;
    uint64_t id = RequireUnsigned(value, at, UINT64_MAX);
    auto it = ids.find(id);
    if (it == ids.end()) at.Fail("no node has the id " + std::to_string(id));
    return it->second;
}

NodeKind ReadKind(const Json& value, const Place& at) {
    std::string name = RequireString(value, at, 64);
    std::optional<NodeKind> kind = hostcore::KindFromName(name);
    if (!kind || *kind == NodeKind::Root) at.Fail("unknown kind " + QuoteBytes(name));
    return *kind;
}

// Takes the node's own index in self to detect references to itself. The ids map must already
// cover the whole node list, since a parent or target may stand later in the file.
NodeDesc ReadNode(const Json& node, const Place& at, const IdMap& ids, int self) {
    NodeDesc n;
    n.kind = ReadKind(RequireMember(node, "kind", at), at / "kind");
    n.name = ReadName(RequireMember(node, "name", at), at / "name");
    n.parent = ReadNodeRef(RequireMember(node, "parent", at), at / "parent", ids);
    // Compares indexes, not ids, and a null parent gives -1, which never equals self. Caught here,
    // this case gets a clearer message than the general loop check would give.
    if (n.parent == self) (at / "parent").Fail("a node cannot be its own parent");
    n.hidden = ReadFlag(node, "hidden", at);
    n.frozen = ReadFlag(node, "frozen", at);
    n.groupHead = ReadFlag(node, "groupHead", at);
    n.groupMember = ReadFlag(node, "groupMember", at);
    n.openGroup = ReadFlag(node, "openGroup", at);
    if (const Json* v = FindMember(node, "colour")) n.colour = ReadObjectColour(*v, at / "colour");
    if (const Json* v = FindMember(node, "material")) n.material = ReadMaterial(*v, at / "material");
    if (const Json* v = FindMember(node, "target")) {
        n.target = ReadNodeRef(*v, at / "target", ids);
        if (n.target == self) (at / "target").Fail("a node cannot target itself");
    }
    if (const Json* v = FindMember(node, "targetOrder"); v && !v->is_null())
        n.targetOrder = int(RequireUnsigned(*v, at / "targetOrder", kMaxNodes));
    // Has to come after both members are read: a file may give an order with a null target, and
    // that order is dropped.
    if (n.target < 0) n.targetOrder = -1;  // a place among no lookers means nothing
    if (const Json* v = FindMember(node, "appData")) n.appData = ReadChunks(*v, at / "appData");
    return n;
}

IdMap ReadIds(const Json& nodes, const Place& at) {
    IdMap ids;
    ids.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Place here = at[i];
        const Json& node = RequireObject(nodes[i], here);
        uint64_t id = RequireUnsigned(RequireMember(node, "id", here), here / "id", UINT64_MAX);
        // A failed emplace leaves the earlier entry in place, so it->second is the first node with
        // this id, which the message names.
        auto [it, added] = ids.emplace(id, int(i));
        if (!added)
            (here / "id").Fail(std::to_string(id) + " is also the id of nodes[" + std::to_string(it->second) + "]");
    }
    return ids;
}

// Needs the parents of the whole scene, so it runs after the last ReadNode. A loop such as 0 to 1
// and back to 0 passes the self-parent test and is found only here.
void CheckHierarchy(const SceneDesc& scene, const Place& at) {
    std::vector<int> parents;
    parents.reserve(scene.nodes.size());
    for (const NodeDesc& n : scene.nodes) parents.push_back(n.parent);
    int looped = FindParentCycle(parents);
    // The index returned is that of a node, so the failure can point at its "parent" member.
    if (looped >= 0) (at[size_t(looped)] / "parent").Fail("the parent chain loops back to this node");
}

std::vector<NamedSetDesc> ReadNamedSets(const Json& value, const Place& at, const IdMap& ids) {
    RequireArray(value, at, kMaxNamedSets);
    std::vector<NamedSetDesc> sets;
    // Maps a set's name to the index of the set that used it first, for the message about a
    // repeat.
    std::unordered_map<std::string, size_t> names;
    // The set (plus one) that last listed each node: one table for every set, so many
    // sets over many nodes cost no more than their members.
    std::vector<size_t> listedBy(ids.size(), 0);
    for (size_t i = 0; i < value.size(); ++i) {
        const Place here = at[i];
        const Json& s = RequireObject(value[i], here);
        NamedSetDesc set;
        set.name = ReadName(RequireMember(s, "name", here), here / "name");
        auto [it, added] = names.emplace(set.name, i);
        if (!added) (here / "name").Fail("namedSets[" + std::to_string(it->second) + "] has the same name");
        // A list longer than the nodes repeats one or names an unknown one: the loop says which.
        const Json& members = RequireArray(RequireMember(s, "nodes", here), here / "nodes", kMaxNodes);
        for (size_t j = 0; j < members.size(); ++j) {
            int n = ReadNodeRef(members[j], (here / "nodes")[j], ids);
            // Must precede the table lookup below, where -1 would index outside listedBy.
            if (n < 0) ((here / "nodes")[j]).Fail("expected an id, found null");
            // While set 0 is read its nodes are marked 1, and set 1 overwrites that with 2. A
            // match therefore means a repeat within the current set, and the table need not be
            // cleared between sets.
            if (listedBy[n] == i + 1)
                (here / "nodes").FailThat("lists the id " + std::to_string(members[j].get<uint64_t>()) + " twice");
            listedBy[n] = i + 1;
            set.nodes.push_back(n);
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

void CheckFormat(const Json& doc) {
    const Place top;
    RequireObject(doc, top);
    std::string format = RequireString(RequireMember(doc, "format", top), top / "format", 256);
    // The format is checked before the version, so some other JSON file is reported as not being a
    // scene and not as having a wrong version.
    if (format != kNativeFormatName) (top / "format").Fail("not a scene file (" + QuoteBytes(format) + ")");
    uint64_t version = RequireUnsigned(RequireMember(doc, "version", top), top / "version", kMaxU32);
    // Only an exact match is accepted, so both older and newer versions are refused.
    if (version != kNativeFormatVersion)
        (top / "version")
            .Fail("unsupported version " + std::to_string(version) + "; this program reads version " +
                  std::to_string(kNativeFormatVersion));
}

}  // namespace

SceneDesc ReadNativeScene(const std::string& text, Progress& progress) {
    // A scene from the quick reader gets no second check. An empty result says nothing about why,
    // so the text is read again from the start, and that pass either succeeds or throws the
    // explanation.
    if (std::optional<SceneDesc> quick = QuickReadNativeScene(text, progress)) return std::move(*quick);
    return ReadNativeSceneChecked(text);
}

SceneDesc ReadNativeSceneChecked(const std::string& text) {
    // The references taken below point into doc, which therefore has to live until the scene is
    // complete.
    const Json doc = ParseJsonDocument(text, kMaxJsonDepth);
    CheckFormat(doc);
    const Place top;
    const Place nodesAt = top / "nodes";
    const Json& nodes = RequireArray(RequireMember(doc, "nodes", top), nodesAt, kMaxNodes);
    // Comes before any node is read, because parents, targets and set members are all looked up in
    // this map.
    const IdMap ids = ReadIds(nodes, nodesAt);

    SceneDesc scene;
    if (const Json* flags = FindMember(doc, "hideFlags")) scene.hideFlags = ReadHideFlags(*flags, top / "hideFlags");
    if (const Json* t = FindMember(doc, "currentTime")) scene.currentTime = ReadTime(*t, top / "currentTime");
    scene.nodes.reserve(nodes.size());
    // Nodes are added in file order, so the indexes stored in ids match their positions in
    // scene.nodes.
    for (size_t i = 0; i < nodes.size(); ++i) scene.nodes.push_back(ReadNode(nodes[i], nodesAt[i], ids, int(i)));
    CheckHierarchy(scene, nodesAt);

    if (const Json* root = FindMember(doc, "root")) {
        const Place rootAt = top / "root";
        RequireObject(*root, rootAt);
        if (const Json* chunks = FindMember(*root, "appData"))
            scene.rootAppData = ReadChunks(*chunks, rootAt / "appData");
    }
    // A missing "namedSets" leaves the scene with its default list, just as the other optional
    // members keep their defaults.
    if (const Json* sets = FindMember(doc, "namedSets")) scene.namedSets = ReadNamedSets(*sets, top / "namedSets", ids);
    return scene;
}

}  // namespace scenefiles
