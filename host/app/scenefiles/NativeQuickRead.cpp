// The quick reader of the native scene file: one pass with the quick scanner straight
// into the description, ids resolved at the end (directly when they are 1, 2, 3... as
// every saved file has them). Any fault, or anything the checked reader might read
// otherwise, and it gives up.
#include "NativeSceneFormat.h"

#include "Base64.h"
#include "JsonScanner.h"
#include "QuickReading.h"
#include "Limits.h"

#include <unordered_map>
#include <unordered_set>

namespace scenefiles {
namespace {

using GiveUp = JsonScanner::GiveUp;
using namespace quick;

// Builds a SceneDesc straight from the scanner's values, with no document tree in between. Members
// may come in any order and a node may name a later one, so ReadNode and ReadNamedSet keep ids as
// written in ids_, parents_, targets_ and setMembers_, which run parallel to the nodes and sets in
// scene_. After the last character ResolveIds turns those ids into indexes, and CheckHierarchy
// then looks for parent loops. A failed check carries no message or place: QuickReadNativeScene
// turns a GiveUp into an empty result.
constexpr uint64_t kMaxU32 = 0xFFFFFFFFu;
// Base64 writes four characters for each started group of three bytes: 4 bytes would need (4 + 2)
// / 3 * 4 = 8 characters.
constexpr size_t kMaxBase64Chars = (kMaxChunkBytes + 2) / 3 * 4;

// An id as written, resolved once every node's id is known.
struct IdRef {
    // Starts as null so that a node without a "target" member ends up with target -1. The separate
    // flag leaves 0 usable as an ordinary id.
    bool null = true;
    uint64_t id = 0;
};

class QuickNative {
public:
    QuickNative(std::string_view text, Progress& progress) : json_(text, kMaxJsonDepth), progress_(progress) {}

    // The order matters: node parents hold no indexes until ResolveIds has run, and CheckHierarchy
    // reads them. The scene is moved out at the end, so an object can be read from once.
    SceneDesc Read() {
        ReadTop();
        json_.ExpectEnd();
        ResolveIds();
        CheckHierarchy();
        return std::move(scene_);
    }

private:
    // Reads the full 64 bits before comparing, because a cast alone would wrap: 4294967296 would
    // quietly become 0.
    uint32_t ReadU32() {
        const uint64_t v = json_.ReadUnsigned();
        if (v > kMaxU32) Fail();
        return static_cast<uint32_t>(v);
    }

    IdRef ReadIdRef() {
        IdRef ref;
        if (json_.ReadNull()) return ref;
        ref.null = false;
        ref.id = json_.ReadUnsigned();
        return ref;
    }

    std::string ReadName() {
        const Key name = json_.ReadString();
        if (name.size() > kMaxNameBytes) Fail();
        return std::string(name);
    }

    Class_ID ReadClassId() {
        uint32_t parts[2] = {};
        // The bound of 2 keeps i inside parts, and the returned count rejects an array that is too
        // short.
        if (ForEachItem(json_, 2, [&](size_t i) { parts[i] = ReadU32(); }) != 2) Fail();
        return Class_ID(parts[0], parts[1]);
    }

    TimeValue ReadTime() {
        const double t = json_.ReadNumber();
        // The range test is written negated so that NaN fails it too, and it stands first because
        // converting an out-of-range double to an integer is undefined. The round trip then
        // rejects fractions: 12.5 becomes 12, which differs from 12.5.
        if (!(t >= -2147483648.0 && t <= 2147483647.0) || t != static_cast<double>(static_cast<TimeValue>(t))) Fail();
        return static_cast<TimeValue>(t);
    }

    // Material colours are three fractions from 0 to 1, unlike the 0 to 255 integers of
    // ReadObjectColour.
    Color ReadMaterialColour() {
        float c[3] = {};
        const size_t count = ForEachItem(json_, 3, [&](size_t i) {
            const double v = json_.ReadNumber();
            if (!(v >= 0.0 && v <= 1.0)) Fail();
            c[i] = float(v);
        });
        if (count != 3) Fail();
        return Color{c[0], c[1], c[2]};
    }

    DWORD ReadHideFlags() {
        DWORD flags = 0;
        ForEachItem(json_, 64, [&](size_t) {
            const std::optional<hostcore::NodeKind> kind = hostcore::KindFromName(std::string(json_.ReadString()));
            if (!kind || *kind == hostcore::NodeKind::Root) Fail();
            const DWORD flag = hostcore::HideFlagOf(*kind);
            // Repeats are found by the kind's bit: a bit already set means the list named it
            // before.
            if (flags & flag) Fail();
            flags |= flag;
        });
        return flags;
    }

    void ReadTop() {
        static const char* const kNames[] = {"format", "version", "root", "nodes", "namedSets", "hideFlags",
                                             "currentTime"};
        Members members;
        ForEachMember(json_, [&](Key key) {
            // Which gives the key's position in kNames, so the case numbers must follow the order
            // of that array. Adding a name in the middle shifts the cases and the Has checks
            // below.
            switch (members.Which(key, kNames)) {
            case 0:
                if (json_.ReadString() != kNativeFormatName) Fail();
                break;
            case 1:
                if (json_.ReadUnsigned() != kNativeFormatVersion) Fail();
                break;
            case 2: ReadRoot(); break;
            case 3: ForEachItem(json_, kMaxNodes, [&](size_t) { ReadNode(); }); break;
            // Sets may stand before the nodes in the text, since their members stay unresolved
            // until the end.
            case 4: ForEachItem(json_, kMaxNamedSets, [&](size_t) { ReadNamedSet(); }); break;
            case 5: scene_.hideFlags = ReadHideFlags(); break;
            case 6: scene_.currentTime = ReadTime(); break;
            default: json_.SkipValue(); break;
            }
        });
        // Only format, version and nodes are required; without the others the scene keeps its
        // default values.
        if (!members.Has(0) || !members.Has(1) || !members.Has(3)) Fail();
    }

    void ReadRoot() {
        ReadMember(json_, "appData", [&] { scene_.rootAppData = ReadChunks(); });
    }

    std::vector<ChunkDesc> ReadChunks() {
        std::vector<ChunkDesc> chunks;
        ForEachItem(json_, kMaxChunksPerNode, [&](size_t) {
            ChunkDesc chunk = ReadChunk();
            // A chunk is identified by class id, super class id and sub id together. Two chunks
            // that differ only in sub id, say 1 and 2, are both kept.
            for (const ChunkDesc& o : chunks)
                if (o.classId == chunk.classId && o.superClassId == chunk.superClassId && o.subId == chunk.subId)
                    Fail();
            chunks.push_back(std::move(chunk));
        });
        return chunks;
    }

    ChunkDesc ReadChunk() {
        static const char* const kNames[] = {"classId", "superClassId", "subId", "data"};
        ChunkDesc chunk;
        Members members;
        ForEachMember(json_, [&](Key key) {
            switch (members.Which(key, kNames)) {
            case 0: chunk.classId = ReadClassId(); break;
            case 1: chunk.superClassId = ReadU32(); break;
            case 2: chunk.subId = ReadU32(); break;
            case 3: {
                const Key text = json_.ReadString();
                if (text.size() > kMaxBase64Chars) Fail();
                // The checked reader passes a variable here to learn where the bad character is;
                // this one reports nothing, so it passes null.
                std::optional<std::string> bytes = DecodeBase64(std::string(text), nullptr);
                // The limit on characters is rounded up to whole groups, so the decoded size needs
                // its own test. With a limit of 4 bytes, 8 characters would pass and could decode
                // to 6 bytes.
                if (!bytes || bytes->size() > kMaxChunkBytes) Fail();
                chunk.data = std::move(*bytes);
                break;
            }
            default: json_.SkipValue(); break;
            }
        });
        for (int i = 0; i < 4; ++i)
            if (!members.Has(i)) Fail();
        return chunk;
    }

    COLORREF ReadObjectColour() {
        unsigned c[3] = {};
        const size_t count = ForEachItem(json_, 3, [&](size_t i) {
            const uint64_t v = json_.ReadUnsigned();
            if (v > 255) Fail();
            c[i] = static_cast<unsigned>(v);
        });
        if (count != 3) Fail();
        // RGB puts red in the lowest byte: 255, 128, 0 gives 0x000080FF.
        return RGB(c[0], c[1], c[2]);
    }

    std::optional<hostcore::MaterialDesc> ReadMaterial() {
        // A null material gives the same result as a missing member: the node has none.
        if (json_.ReadNull()) return std::nullopt;
        static const char* const kNames[] = {"classId", "name", "colour", "keys"};
        hostcore::MaterialDesc m;
        Members members;
        ForEachMember(json_, [&](Key key) {
            switch (members.Which(key, kNames)) {
            case 0: m.classId = ReadClassId(); break;
            case 1: m.name = ReadName(); break;
            case 2: m.colour = ReadMaterialColour(); break;
            // ReadColourKey sees the keys read so far, and the new key is complete before it is
            // appended to that same vector.
            case 3: ForEachItem(json_, kMaxColourKeys, [&](size_t) { m.keys.push_back(ReadColourKey(m.keys)); }); break;
            default: json_.SkipValue(); break;
            }
        });
        // Stops before index 3 because "keys" is optional.
        for (int i = 0; i < 3; ++i)
            if (!members.Has(i)) Fail();
        return m;
    }

    hostcore::ColourKey ReadColourKey(const std::vector<hostcore::ColourKey>& earlier) {
        static const char* const kNames[] = {"time", "colour"};
        hostcore::ColourKey key;
        Members members;
        ForEachMember(json_, [&](Key name) {
            switch (members.Which(name, kNames)) {
            case 0: key.time = ReadTime(); break;
            case 1: key.colour = ReadMaterialColour(); break;
            default: json_.SkipValue(); break;
            }
        });
        if (!members.Has(0) || !members.Has(1)) Fail();
        // Times must strictly increase, so 0, 160, 160 fails at the third key. The first key has
        // nothing to follow and may have any time.
        if (!earlier.empty() && key.time <= earlier.back().time) Fail();
        return key;
    }

    void ReadNode() {
        static const char* const kNames[] = {"id",        "parent",      "kind",      "name",     "hidden",
                                             "frozen",    "groupHead",   "groupMember", "openGroup", "colour",
                                             "material",  "target",      "appData",   "targetOrder"};
        NodeDesc n;
        uint64_t id = 0;
        IdRef parent, target;
        Members members;
        ForEachMember(json_, [&](Key key) {
            switch (members.Which(key, kNames)) {
            case 0: id = json_.ReadUnsigned(); break;
            case 1: parent = ReadIdRef(); break;
            case 2: {
                const std::optional<hostcore::NodeKind> kind = hostcore::KindFromName(std::string(json_.ReadString()));
                // The root is not listed among the nodes; its data comes from the top-level "root"
                // member.
                if (!kind || *kind == hostcore::NodeKind::Root) Fail();
                n.kind = *kind;
                break;
            }
            case 3: n.name = ReadName(); break;
            case 4: n.hidden = json_.ReadBool(); break;
            case 5: n.frozen = json_.ReadBool(); break;
            case 6: n.groupHead = json_.ReadBool(); break;
            case 7: n.groupMember = json_.ReadBool(); break;
            case 8: n.openGroup = json_.ReadBool(); break;
            case 9: n.colour = ReadObjectColour(); break;
            case 10: n.material = ReadMaterial(); break;
            case 11: target = ReadIdRef(); break;
            case 12: n.appData = ReadChunks(); break;
            case 13:
                if (!json_.ReadNull()) {
                    const uint64_t order = json_.ReadUnsigned();
                    // Bounded before the cast so that the value fits an int. A null leaves the
                    // default order in place.
                    if (order > kMaxNodes) Fail();
                    n.targetOrder = static_cast<int>(order);
                }
                break;
            default: json_.SkipValue(); break;
            }
        });
        // "parent" must be written even for a node that has none, where its value is null.
        for (int required : {0, 1, 2, 3})
            if (!members.Has(required)) Fail();
        // The three vectors and scene_.nodes grow together, so entry i of each belongs to node i.
        // ResolveIds depends on this.
        ids_.push_back(id);
        parents_.push_back(parent);
        targets_.push_back(target);
        scene_.nodes.push_back(std::move(n));
        progress_.Advance(json_.Offset());
    }

    void ReadNamedSet() {
        static const char* const kNames[] = {"name", "nodes"};
        NamedSetDesc set;
        std::vector<uint64_t> members;
        Members seen;
        ForEachMember(json_, [&](Key key) {
            switch (seen.Which(key, kNames)) {
            case 0: set.name = ReadName(); break;
            case 1: ForEachItem(json_, kMaxNodes, [&](size_t) { members.push_back(json_.ReadUnsigned()); }); break;
            default: json_.SkipValue(); break;
            }
        });
        if (!seen.Has(0) || !seen.Has(1)) Fail();
        scene_.namedSets.push_back(std::move(set));
        setMembers_.push_back(std::move(members));
    }

    // Saved files number their nodes 1, 2, 3...: then an id is its index plus one.
    void ResolveIds() {
        bool sequential = true;
        // Ids 1, 2, 3 need no map, while 1, 3 stops at the second entry and takes the slower path.
        // A sequential list cannot hold duplicates, so only the map path tests for them.
        for (size_t i = 0; i < ids_.size() && sequential; ++i) sequential = ids_[i] == i + 1;
        std::unordered_map<uint64_t, int> byId;
        if (!sequential) {
            byId.reserve(ids_.size());
            for (size_t i = 0; i < ids_.size(); ++i)
                if (!byId.emplace(ids_[i], static_cast<int>(i)).second) Fail();
        }
        const auto index = [&](uint64_t id) -> int {
            if (sequential) {
                // Zero is refused first, as id - 1 would wrap around.
                if (id == 0 || id > ids_.size()) Fail();
                return static_cast<int>(id - 1);
            }
            auto it = byId.find(id);
            if (it == byId.end()) Fail();
            return it->second;
        };
        for (size_t i = 0; i < scene_.nodes.size(); ++i) {
            NodeDesc& n = scene_.nodes[i];
            n.parent = parents_[i].null ? -1 : index(parents_[i].id);
            n.target = targets_[i].null ? -1 : index(targets_[i].id);
            // Catches a node that names itself. Longer parent loops are left to CheckHierarchy;
            // targets get no such loop test.
            if (n.parent == static_cast<int>(i) || n.target == static_cast<int>(i)) Fail();
            // An order among the nodes sharing a target has no meaning without a target, so a
            // written one is dropped.
            if (n.target < 0) n.targetOrder = -1;
        }
        std::unordered_set<std::string> setNames;
        std::vector<size_t> listedBy(ids_.size(), 0);  // the set (plus one) that last listed each node
        for (size_t s = 0; s < scene_.namedSets.size(); ++s) {
            if (!setNames.insert(scene_.namedSets[s].name).second) Fail();
            // A list longer than the nodes must repeat one or name an unknown one, so it is
            // refused before the loop.
            if (setMembers_[s].size() > ids_.size()) Fail();
            for (uint64_t id : setMembers_[s]) {
                const int n = index(id);
                // The plus one keeps the initial 0 from matching set 0. Set 0 marks its nodes with
                // 1 and set 1 with 2, so a node may be in both sets but only once in each.
                if (listedBy[n] == s + 1) Fail();
                listedBy[n] = s + 1;
                scene_.namedSets[s].nodes.push_back(n);
            }
        }
    }

    void CheckHierarchy() const {
        std::vector<int> parents;
        parents.reserve(scene_.nodes.size());
        for (const NodeDesc& n : scene_.nodes) parents.push_back(n.parent);
        // A negative result means no loop was found; parents of -1 mark nodes without one.
        if (FindParentCycle(parents) >= 0) Fail();
    }

    JsonScanner json_;
    Progress& progress_;
    SceneDesc scene_;
    std::vector<uint64_t> ids_;
    std::vector<IdRef> parents_;
    std::vector<IdRef> targets_;
    std::vector<std::vector<uint64_t>> setMembers_;
};

}  // namespace

// Only GiveUp is caught, so other exceptions, such as running out of memory, go on to the caller.
// Progress may already have advanced when the result is empty.
std::optional<SceneDesc> QuickReadNativeScene(std::string_view text, Progress& progress) {
    try {
        return QuickNative(text, progress).Read();
    } catch (const GiveUp&) {
    }
    return std::nullopt;
}

}  // namespace scenefiles
