// The quick readers and the direct writer held to the checked readers and the reference
// writer on random documents: the writer's text is byte for byte the reference's; the
// quick readers read every saved or generated document themselves, and whatever they
// read from a damaged one, the checked reader reads the same (faults are its to report).
#include "GltfImport.h"
#include "NativeSceneFormat.h"
#include "DescribeScene.h"
#include "TestSupport.h"

#include "FileFault.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>

namespace {

using namespace scenefiles;
using scenefiles_test::Describe;
using scenefiles_test::FixturePath;
using scenefiles_test::ReadTextFile;
using Json = nlohmann::ordered_json;
using Random = std::mt19937;

// Gives a number from 0 to n - 1. n must be above zero, since the remainder divides by it, so
// callers test a count or index first wherever it can be zero.
int Pick(Random& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

// Names with the characters writers escape, bytes of the host's code page above 127, and
// now and then one too long or with a NUL, which no file may hold.
std::string RandomName(Random& rng) {
    static const char* const kPieces[] = {"Box", "Bone", " ", "\"", "\\", "/", "\t", "\n", "\x01", "\x1f",
                                          "\x7f", "\xe9", "\x80", "\xff", "_2", "node_0", "{", "]"};
    std::string name;
    // Zero to four pieces, so empty names turn up too, and short names can repeat within a scene.
    const int pieces = Pick(rng, 5);
    for (int i = 0; i < pieces; ++i) name += kPieces[Pick(rng, sizeof kPieces / sizeof kPieces[0])];
    // assign replaces the pieces drawn so far, while the NUL below is appended to whatever is
    // there, so one name can be both too long and hold a NUL.
    if (Pick(rng, 200) == 0) name.assign(1100, 'x');
    // Appended as a char because a "\0" literal would be taken as an empty C string and add
    // nothing.
    if (Pick(rng, 200) == 0) name += '\0';
    return name;
}

// One draw in three takes a listed value: the ends of the range, fractions with no exact binary
// form, a tiny one that prints with an exponent, and 0.99999994, the largest float below 1. These
// are where printing and reading back a float most easily loses a bit.
float RandomUnit(Random& rng) {
    static const float kSpecial[] = {0.0f, 1.0f, 0.1f, 0.5f, 1e-8f, 0.3333333f, 0.99999994f};
    if (Pick(rng, 3) == 0) return kSpecial[Pick(rng, sizeof kSpecial / sizeof kSpecial[0])];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
}

std::vector<ChunkDesc> RandomChunks(Random& rng) {
    std::vector<ChunkDesc> chunks;
    // Three owners in four get no chunks; the rest get zero to three.
    const int count = Pick(rng, 4) == 0 ? Pick(rng, 4) : 0;
    for (int i = 0; i < count; ++i) {
        ChunkDesc c;
        c.classId = Class_ID(rng(), static_cast<unsigned long>(Pick(rng, 3)));
        c.superClassId = rng();
        c.subId = static_cast<DWORD>(i);  // keys stay distinct
        const int bytes = Pick(rng, 12);
        // Takes the low byte of each draw, so the data may hold NULs and bytes above 127; with
        // zero bytes drawn the chunk stays empty.
        for (int b = 0; b < bytes; ++b) c.data += static_cast<char>(rng());
        chunks.push_back(std::move(c));
    }
    return chunks;
}

// Builds a scene of 0 to 39 nodes whose links are all indices into scene.nodes. Parents point
// backwards, so the hierarchy has no cycles; targets may point either way.
SceneDesc RandomScene(Random& rng) {
    SceneDesc scene;
    const int count = Pick(rng, 40);
    std::vector<int> targets;
    for (int i = 0; i < count; ++i) targets.push_back(i);
    // A shuffled list of all indices offers each node a different target, so two nodes share one
    // only through the earlier-node choice made below.
    std::shuffle(targets.begin(), targets.end(), rng);
    for (int i = 0; i < count; ++i) {
        NodeDesc n;
        n.kind = static_cast<hostcore::NodeKind>(Pick(rng, 7));
        n.name = RandomName(rng);
        // Two nodes in three hang under an earlier one, the rest are top-level with -1. Testing i
        // > 0 first also keeps Pick from being called with zero.
        n.parent = i > 0 && Pick(rng, 3) ? Pick(rng, i) : -1;
        n.hidden = Pick(rng, 2);
        n.frozen = Pick(rng, 2);
        n.groupHead = Pick(rng, 5) == 0;
        n.groupMember = Pick(rng, 5) == 0;
        n.openGroup = Pick(rng, 5) == 0;
        n.colour = RGB(Pick(rng, 256), Pick(rng, 256), Pick(rng, 256));
        if (Pick(rng, 2)) {
            n.material = hostcore::MaterialDesc{Class_ID(rng(), rng()), RandomName(rng),
                                                Color{RandomUnit(rng), RandomUnit(rng), RandomUnit(rng)}};
            // Colour keys, in increasing time.
            TimeValue t = Pick(rng, 2) ? -Pick(rng, 1000) : Pick(rng, 1000);
            for (int k = Pick(rng, 3) == 0 ? Pick(rng, 4) : 0; k > 0; --k) {
                n.material->keys.push_back({t, Color{RandomUnit(rng), RandomUnit(rng), RandomUnit(rng)}});
                // The step is at least 1, so no two keys share a time: from -1 the next key is at
                // 0 at the earliest.
                t += 1 + Pick(rng, 500);
            }
        }
        // Several nodes may look at one target, with their places among its lookers.
        if (Pick(rng, 4) == 0 && targets[i] != i) {
            // One time in three an earlier node is taken instead, which may already be another
            // node's target. Otherwise targets[i] is used, and that may be a node further on in
            // the list.
            n.target = Pick(rng, 3) == 0 && i > 0 ? Pick(rng, i) : targets[i];
            if (n.target == i) n.target = -1;
            if (n.target >= 0 && Pick(rng, 2)) n.targetOrder = Pick(rng, 4);
        }
        n.appData = RandomChunks(rng);
        scene.nodes.push_back(std::move(n));
    }
    scene.rootAppData = RandomChunks(rng);
    static const DWORD kFlags[] = {0, HIDE_LIGHTS, HIDE_OBJECTS | HIDE_WSMS, HIDE_SYSTEMS | HIDE_CAMERAS};
    scene.hideFlags = kFlags[Pick(rng, 4)];
    scene.currentTime = Pick(rng, 2) ? 0 : Pick(rng, 20000) - 10000;
    const int sets = Pick(rng, 3);
    for (int s = 0; s < sets; ++s) {
        NamedSetDesc set;
        // The number after "Set" keeps the names distinct and never empty, whatever RandomName
        // adds.
        set.name = "Set" + std::to_string(s) + RandomName(rng);
        for (int i = 0; i < count; ++i)
            if (Pick(rng, 3) == 0) set.nodes.push_back(i);
        // Members are listed out of node order, each node at most once in a set.
        std::shuffle(set.nodes.begin(), set.nodes.end(), rng);
        scene.namedSets.push_back(std::move(set));
    }
    return scene;
}

// Damage of the kinds files meet: a character lost, changed, added or doubled, a stretch
// cut out or repeated.
std::string Damage(const std::string& text, Random& rng) {
    static const char kBytes[] = "{}[],:\"\\ 0123456789.-+eEtrufalsn\x01\xc3\xa9\x80";
    std::string damaged = text;
    // An empty text has no position to damage, and the remainder below would divide by zero.
    if (damaged.empty()) return "x";
    const size_t at = rng() % damaged.size();
    // The size less one leaves out the literal's closing NUL.
    const char byte = kBytes[Pick(rng, sizeof kBytes - 1)];
    switch (Pick(rng, 5)) {
    case 0: damaged.erase(at, 1); break;
    // The byte drawn may equal the one it replaces, so a damaged text can still be a sound one.
    // Callers therefore don't demand that it be refused.
    case 1: damaged[at] = byte; break;
    case 2: damaged.insert(at, 1, byte); break;
    case 3: damaged.erase(at, std::min<size_t>(1 + rng() % 40, damaged.size() - at)); break;
    // substr copies the stretch before the insertion and stops at the end of the text: "abc"
    // doubled from position 1 becomes "abcbc".
    default: damaged.insert(at, damaged.substr(at, 1 + rng() % 40)); break;
    }
    return damaged;
}

// Turns a checked read into something comparable: the scene's description, or nothing when the
// reader throws FileFault. Any other exception passes through and fails the test.
template <class Checked>
std::optional<std::string> CheckedOutcome(Checked&& read) {
    try {
        return Describe(read());
    } catch (const FileFault&) {
        return std::nullopt;
    }
}

// What the quick reader read, the checked reader reads the same; when told, the quick
// reader must not have given up.
template <class Quick, class Checked>
void ExpectAgreement(const std::string& text, Quick&& quick, Checked&& checked, bool quickMustRead) {
    const std::optional<SceneDesc> fast = quick(text);
    if (quickMustRead) {
        // A failed ASSERT returns from this helper alone; the calling test goes on to its next
        // text.
        ASSERT_TRUE(fast.has_value()) << text.substr(0, 400);
    }
    // Giving up is a valid answer for a quick reader, so the checked reader isn't run to compare.
    if (!fast) return;
    const std::optional<std::string> reference = CheckedOutcome([&] { return checked(text); });
    ASSERT_TRUE(reference.has_value()) << "the quick reader accepted what the checked one refuses:\n" << text;
    ASSERT_EQ(Describe(*fast), *reference) << text;
}

auto QuickNative = [](const std::string& text) { return QuickReadNativeScene(text); };
auto CheckedNative = [](const std::string& text) { return ReadNativeSceneChecked(text); };
auto QuickGltf = [](const std::string& text) { return QuickImportGltfJson(text); };
auto CheckedGltf = [](const std::string& text) { return ImportGltfJsonChecked(text); };

// Runs a writer and returns its text, or nothing with the message in *fault. On success *fault is
// left as it was, so callers pass in an empty string.
template <class Write>
std::optional<std::string> Written(Write&& write, std::string* fault) {
    try {
        return write();
    } catch (const FileFault& f) {
        *fault = f.Text();
        return std::nullopt;
    }
}

TEST(QuickPath, TheWriterWritesTheReferencesTextAndTheQuickReaderReadsItBack) {
    // The fixed seed makes a failing round come up again on the next run of the same build.
    Random rng(7001);
    int written = 0;
    for (int round = 0; round < 400; ++round) {
        const SceneDesc scene = RandomScene(rng);
        std::string fault, referenceFault;
        const std::optional<std::string> text = Written([&] { return WriteNativeScene(scene); }, &fault);
        const std::optional<std::string> reference =
            Written([&] { return WriteNativeSceneByDom(scene); }, &referenceFault);
        // Both writers must take the scene or both refuse it, as they may over a name that is too
        // long or holds a NUL; a refusal must also carry the same message.
        ASSERT_EQ(text.has_value(), reference.has_value()) << fault << referenceFault;
        if (!text) {
            EXPECT_EQ(fault, referenceFault);
            continue;
        }
        ++written;
        ASSERT_EQ(*text, *reference);
        ExpectAgreement(*text, QuickNative, CheckedNative, true);
        // Laid out otherwise, members in another order: still the quick reader's.
        ExpectAgreement(nlohmann::json::parse(*text).dump(2), QuickNative, CheckedNative, true);
        // Nothing is demanded of the quick reader here except that whatever it accepts matches the
        // checked one.
        for (int d = 0; d < 25; ++d) ExpectAgreement(Damage(*text, rng), QuickNative, CheckedNative, false);
    }
    // Keeps the test from passing on refusals alone: at least 301 of the 400 scenes must have been
    // written and compared.
    EXPECT_GT(written, 300);
}

// glTF documents with everything the import reads, things it skips, and every \u escape.
Json RandomGltf(Random& rng) {
    Json doc;
    doc["asset"] = {{"version", Pick(rng, 20) ? "2.0" : "2.1"}, {"generator", "test"}};
    const int materials = Pick(rng, 4), meshes = Pick(rng, 4), cameras = Pick(rng, 3), lights = Pick(rng, 3);
    const int count = Pick(rng, 30);
    // This reference holds only while doc gains no new member: ordered_json keeps members in a
    // vector, and adding one may move them. So the nodes are finished before materials and the
    // rest are added.
    Json& nodes = doc["nodes"] = Json::array();
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<std::vector<int>> children(count);
    std::vector<bool> isChild(count, false);
    // A forest: each node in the shuffled order may hang under an earlier one.
    for (int k = 1; k < count; ++k)
        if (Pick(rng, 3)) {
            // The parent comes from an earlier place in the shuffled order, so there are no cycles
            // and no node has two parents. With order {2, 0, 1}, node 0 may hang under 2, and node
            // 1 under 2 or 0; a child's index can thus be lower than its parent's.
            children[order[Pick(rng, k)]].push_back(order[k]);
            isChild[order[k]] = true;
        }
    for (int i = 0; i < count; ++i) {
        Json node = Json::object();
        // Only eight numbered names for up to 29 nodes, so names repeat. The other name has a
        // two-byte and a four-byte UTF-8 character; the latter becomes a surrogate pair when
        // escaped.
        if (Pick(rng, 4)) node["name"] = Pick(rng, 6) ? "N" + std::to_string(Pick(rng, 8)) : "caf\xc3\xa9 \xf0\x9f\x8e\xa9";
        if (!children[i].empty()) node["children"] = children[i];
        if (meshes && Pick(rng, 2)) node["mesh"] = Pick(rng, meshes);
        if (cameras && Pick(rng, 4) == 0) node["camera"] = Pick(rng, cameras);
        if (lights && Pick(rng, 4) == 0) node["extensions"] = {{"KHR_lights_punctual", {{"light", Pick(rng, lights)}}}};
        if (Pick(rng, 5) == 0) node["translation"] = {1.5, -2, 3e-4};
        nodes.push_back(std::move(node));
    }
    for (int m = 0; m < materials; ++m) {
        Json material = Json::object();
        if (Pick(rng, 2)) material["name"] = Pick(rng, 3) ? "Mat" + std::to_string(m) : "";
        if (Pick(rng, 2))
            material["pbrMetallicRoughness"] = {
                {"baseColorFactor", {RandomUnit(rng), RandomUnit(rng), 0.25, 1}}, {"metallicFactor", 0}};
        // push_back turns the missing member into an array, so with no materials the document has
        // no "materials" at all rather than an empty list. Meshes and cameras work the same way.
        doc["materials"].push_back(std::move(material));
    }
    for (int m = 0; m < meshes; ++m) {
        Json primitive = {{"attributes", {{"POSITION", 0}}}};
        if (materials && Pick(rng, 2)) primitive["material"] = Pick(rng, materials);
        doc["meshes"].push_back({{"primitives", Json::array({primitive, {{"mode", 4}}})}});
    }
    for (int c = 0; c < cameras; ++c) doc["cameras"].push_back({{"type", "perspective"}});
    if (lights) doc["extensions"]["KHR_lights_punctual"]["lights"] = Json(std::vector<Json>(lights, {{"type", "point"}}));
    if (Pick(rng, 3)) {
        std::vector<int> roots;
        // Some parentless nodes are left out of the scene's roots on purpose, so a document can
        // hold nodes its scene doesn't reach.
        for (int i = 0; i < count; ++i)
            if (!isChild[i] && Pick(rng, 4)) roots.push_back(i);
        // The second scene has no "nodes" member, and "scene" below may choose it or be absent.
        doc["scenes"] = Json::array({{{"nodes", roots}}, Json::object()});
        if (Pick(rng, 2)) doc["scene"] = Pick(rng, 2);
    }
    doc["accessors"] = Json::array({{{"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"max", {1, 1, 1}}}});
    return doc;
}

TEST(QuickPath, TheQuickGltfReaderReadsWhatTheCheckedOneDoes) {
    Random rng(7002);
    for (int round = 0; round < 400; ++round) {
        const Json doc = RandomGltf(rng);
        // The quick reader must read version 2.0 documents; on the few marked 2.1 it may give up.
        const bool sound = doc["asset"]["version"] == "2.0";
        // Plain, laid out, and with every character past ASCII as a \u escape.
        const std::string forms[] = {doc.dump(), doc.dump(1, '\t'), doc.dump(-1, ' ', true)};
        for (const std::string& text : forms) {
            ExpectAgreement(text, QuickGltf, CheckedGltf, sound);
            for (int d = 0; d < 20; ++d) ExpectAgreement(Damage(text, rng), QuickGltf, CheckedGltf, false);
        }
    }
}

// The packaged samples and our fixtures, sound and broken, whole as they are.
TEST(QuickPath, TheQuickGltfReaderAgreesOnEveryFixture) {
    const char* const kFixtures[] = {"hierarchy.gltf", "roots-without-scene.gltf"};
    for (const char* name : kFixtures)
        ExpectAgreement(ReadTextFile(FixturePath(name)), QuickGltf, CheckedGltf, true);
    const std::string broken = FixturePath("gltf-broken");
    int seen = 0;
    // The length test comes first so that size() - 5 cannot wrap around on a short name.
    for (const std::string& name : scenefiles_test::FindFiles(broken, [](const std::string& file) {
             return file.size() > 5 && file.compare(file.size() - 5, 5, ".gltf") == 0;
         })) {
        const std::string text = ReadTextFile(broken + "/" + name);
        // The quick reader must give up on each broken fixture, leaving the fault to the checked
        // reader.
        EXPECT_FALSE(QuickImportGltfJson(text).has_value()) << name;
        ++seen;
    }
    // FindFiles returns an empty list for a folder it cannot open, so without this count a wrong
    // path would pass unnoticed.
    EXPECT_GT(seen, 10);
}

}  // namespace
