// glTF import: every sample model the system's package ships, our own fixtures (sound
// and broken), and binary containers built here byte by byte.
#include "SceneFiles.h"
#include "TestSupport.h"

#include "hostcore/Scene.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using namespace scenefiles_test;
using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

// Loads packaged samples, fixtures and containers built in memory through LoadSceneFile, and
// checks either the outline of the resulting scene or the exact error text. IsGltfFile selects the
// files for the sample sweep, which looks each one up in a table of expectations. Expected errors
// are stored without the file's path, and the tests put the path and ": " in front before
// comparing. The tests work on one shared scene, so the order matters: the demo scene is built and
// dumped first, and the same dump is required after each refused load.
bool IsGltfFile(const std::string& path) {
    const scenefiles::DocumentKind kind = scenefiles::DocumentKindOf(path);
    return kind == scenefiles::DocumentKind::GltfText || kind == scenefiles::DocumentKind::GltfBinary;
}

// What each packaged sample gives: a node count, or the error after "file: ". The glTF 1.0
// files are another format; a few 2.0 files are broken on purpose, and faults in parts the
// import does not read (accessors, textures, extensions of textures) do not matter.
struct SampleExpectation {
    // Compared with NodeCount() - 1, so one node of the scene is left out of the count. Zero is a
    // valid success, as for SceneWithoutNodes.gltf, so only a negative number means failure.
    int nodes;  // -1 when an error is expected
    // Null when the file should load. It must be set when nodes is negative, because the test then
    // appends it to a std::string.
    const char* error;
};

// The table is built on the first call and shared afterwards. Keys must match the paths from
// FindFiles exactly, forward slashes included: a misspelt key raises no error itself, it only
// drops that file to the looser rule for unknown samples.
const std::map<std::string, SampleExpectation>& SampleExpectations() {
    // glTF 1.0, as text and as binary, says what it is.
    static const char* kVersion1 = "asset.version: this is a glTF 1.0 file; only glTF 2.0 files are read";
    // The 1.0 binary file cannot share kVersion1, because its error is placed at the container
    // header and not at asset.version.
    static const std::map<std::string, SampleExpectation> table = {
        {"glTF/BoxTextured-glTF-Binary/BoxTextured.glb",
         {-1, "header: this is a glTF 1.0 file; only glTF 2.0 files are read"}},
        {"glTF/BoxTextured-glTF-Embedded/BoxTextured.gltf", {-1, kVersion1}},
        {"glTF/BoxTextured-glTF-MaterialsCommon/BoxTextured.gltf", {-1, kVersion1}},
        {"glTF/BoxTextured-glTF/BoxTextured.gltf", {-1, kVersion1}},
        {"glTF/CesiumMilkTruck/CesiumMilkTruck.gltf", {-1, kVersion1}},
        {"glTF/IncorrectVertexArrays/Cube_v1.gltf", {-1, kVersion1}},
        {"glTF/TwoBoxes/TwoBoxes.gltf", {-1, kVersion1}},
        {"glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", {82, nullptr}},
        {"glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb", {2, nullptr}},
        {"glTF2/BoxTexcoords-glTF/boxTexcoords.gltf", {3, nullptr}},
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", {2, nullptr}},
        {"glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf", {2, nullptr}},
        {"glTF2/BoxTextured-glTF-pbrSpecularGlossiness/BoxTextured.gltf", {2, nullptr}},
        {"glTF2/BoxTextured-glTF-techniqueWebGL/BoxTextured.gltf", {2, nullptr}},
        {"glTF2/BoxTextured-glTF/BoxTextured.gltf", {2, nullptr}},
        {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", {2, nullptr}},
        {"glTF2/ClearCoat-glTF/ClearCoatTest.gltf", {33, nullptr}},
        {"glTF2/IncorrectVertexArrays/Cube.gltf", {8, nullptr}},
        {"glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf", {2, nullptr}},
        {"glTF2/IndexOutOfRange/IndexOutOfRange.gltf", {2, nullptr}},
        {"glTF2/MissingBin/BoxTextured.gltf", {2, nullptr}},
        {"glTF2/RecursiveNodes/RecursiveNodes.gltf", {-1, "nodes[0]: the hierarchy loops back to this node"}},
        {"glTF2/SchemaFailures/sceneWrongType.gltf", {-1, "scene: expected a whole number, found a string"}},
        {"glTF2/TestNoRootNode/NoScene.gltf", {-1, "scene: there is no scene 0 (the file has no scenes)"}},
        {"glTF2/TestNoRootNode/SceneWithoutNodes.gltf", {0, nullptr}},
        {"glTF2/cameras/Cameras.gltf", {3, nullptr}},
        {"glTF2/draco/2CylinderEngine.gltf", {82, nullptr}},
        {"glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf", {1, nullptr}},
        {"glTF2/issue_3269/texcoord_crash.gltf", {5, nullptr}},
        {"glTF2/simple_skin/simple_skin.gltf", {3, nullptr}},
        {"glTF2/textureTransform/TextureTransformTest.gltf", {12, nullptr}},
        {"glTF2/wrongTypes/badArray.gltf", {-1, "meshes[0].primitives: expected an array, found an object"}},
        {"glTF2/wrongTypes/badExtension.gltf", {2, nullptr}},
        {"glTF2/wrongTypes/badNumber.gltf", {2, nullptr}},
        {"glTF2/wrongTypes/badObject.gltf",
         {-1, "materials[0].pbrMetallicRoughness: expected an object, found an array"}},
        {"glTF2/wrongTypes/badString.gltf", {2, nullptr}},
        {"glTF2/wrongTypes/badUint.gltf", {2, nullptr}},
    };
    return table;
}

// Each known sample is judged by its expectation; any other file the package may ship by the
// rule every file obeys: it loads, or it fails with an error naming it and leaves the scene
// as it was. The generated primitive-mode samples give one node each.
TEST(GltfImport, EveryPackagedSampleImportsOrFailsCleanly) {
    const std::vector<std::string> models = FindFiles(SamplePath(""), IsGltfFile);
    // With an empty list the loop below would check nothing, so the test stops here.
    ASSERT_FALSE(models.empty()) << "no glTF samples under " << SamplePath("");
    const auto& table = SampleExpectations();
    // Counts table hits only. Generated samples and unknown files do not add to it.
    int known = 0;
    for (const std::string& model : models) {
        // Tested before the table, so a file with this text in its name is held to the one-node
        // rule even if it also had an entry.
        const bool generated = model.find("Mesh_PrimitiveMode_") != std::string::npos;
        const auto entry = table.find(model);
        const std::string path = SamplePath(model);
        const LoadOutcome outcome = LoadOverDemo(path);
        // Checked for loads that succeed too, so untouched has to be true for those as well as for
        // refused files that left the scene alone.
        EXPECT_TRUE(outcome.untouched) << model;
        if (generated) {
            EXPECT_TRUE(outcome.loaded) << outcome.error;
            EXPECT_EQ(Scene::Get().NodeCount() - 1, 1u) << model;
        } else if (entry == table.end()) {
            // A file outside the table may load or fail, but a failure has to name the file.
            EXPECT_TRUE(outcome.loaded || outcome.NamesFile(path)) << outcome.error;
        } else if (entry->second.nodes >= 0) {
            ++known;
            EXPECT_TRUE(outcome.loaded) << outcome.error;
            // For 2CylinderEngine.glb the entry says 82, so NodeCount() must be 83. The cast comes
            // first so that both sides are compared as int.
            EXPECT_EQ(int(Scene::Get().NodeCount()) - 1, entry->second.nodes) << model;
        } else {
            ++known;
            EXPECT_FALSE(outcome.loaded) << model;
            EXPECT_EQ(outcome.error, path + ": " + entry->second.error);
        }
    }
    // Asks for at least one hit and not for the whole table, so a package that ships only some of
    // the samples still passes.
    EXPECT_GT(known, 0) << "none of the known samples is installed";
}

TEST(GltfImport, SamplesGiveTheirHierarchyKindsAndMaterials) {
    // Each text need only match the start of the outline: the ClearCoatTest entry gives two lines,
    // while the table expects 33 nodes from that file. A line holds the node's name, its kind, its
    // parent or "-" for none, and the material in brackets if there is one.
    ExpectOutlinesStartWith({
        {"glTF2/cameras/Cameras.gltf", "node_0 geometry -\nnode_1 camera -\nnode_2 camera -\n"},
        {"glTF2/BoxTextured-glTF/BoxTextured.gltf", "node_0 helper -\nnode_1 geometry node_0 [Texture (2,0) 1 1 1]\n"},
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
         "node_0 helper -\nnode_1 geometry node_0 [Texture (2,0) 1 1 1]\n"},
        {"glTF2/BoxTexcoords-glTF/boxTexcoords.gltf",
         "Cube geometry - [Material (2,0) 1 1 1]\nLight helper -\nCamera helper -\n"},
        {"glTF2/ClearCoat-glTF/ClearCoatTest.gltf",
         "R0_SimpleCoatTest helper -\nBaseLayerSample geometry R0_SimpleCoatTest [Simple_Base (2,0) 0.5 0.02 0.01]\n"},
        {"glTF2/simple_skin/simple_skin.gltf", "node_0 geometry -\nnode_1 helper node_0\nnode_2 helper node_1\n"},
    });
}

TEST(GltfImport, FixtureGivesNamesKindsMaterialsAndStableColours) {
    std::string error;
    ASSERT_TRUE(scenefiles::LoadSceneFile(FixturePath("hierarchy.gltf"), &error)) << error;
    // scenes[1] is the document's scene; "Elsewhere" belongs to another one. The first
    // primitive's material counts; a second "Eye" is made unique; the unnamed camera is named by index.
    EXPECT_EQ(Outline(),
              "Body geometry - [Brass (2,0) 0.75 0.5 0.25]\n"
              "Eye geometry Body [Plain (2,0) 1 1 1]\n"
              "node_2 camera Body\n"
              "Eye_2 helper Body\n"
              "Lamp light Eye_2\n"
              "Unlit geometry -\n");
    // Kept for comparison with a second load of the same file. Equal dumps show that loading
    // replaces the scene instead of adding to it, and that whatever the import chooses itself
    // comes out the same each time.
    const std::string first = DumpScene();
    ASSERT_TRUE(scenefiles::LoadSceneFile(FixturePath("hierarchy.gltf"), &error)) << error;
    EXPECT_EQ(DumpScene(), first);  // object colours included
    // Both lists are empty after two loads, so a load must not leave a step that can be undone.
    EXPECT_EQ(DumpHistory(), "undo: redo:");

    // Without a scene: every root node in index order.
    ASSERT_TRUE(scenefiles::LoadSceneFile(FixturePath("roots-without-scene.gltf"), &error)) << error;
    // Names made from an index can clash too: node_2 is taken by the time the node under Second is
    // named, so that one becomes node_2_2. The suffix starts at 2, as with Eye_2 above. Each root
    // is followed by its whole subtree before the next root.
    EXPECT_EQ(Outline(),
              "node_2 helper -\n"
              "First helper -\n"
              "Second helper First\n"
              "node_2_2 helper Second\n"
              "Last helper -\n");
}

TEST(GltfImport, BrokenFixturesArePlacedAndLeaveTheSceneUntouched) {
    // Positions count from zero, so nodes[1].children[0] is the first child entry of the second
    // node. When two places conflict, the later one is blamed: in two-parents.gltf node 0 already
    // has node 2, so the error points at node 1's list. A file that is not valid JSON has no such
    // position and is placed by line and column.
    const std::pair<const char*, const char*> cases[] = {
        {"cycle.gltf", "nodes[0]: the hierarchy loops back to this node"},
        {"two-parents.gltf", "nodes[1].children[0]: node 2 is already a child of node 0"},
        {"child-out-of-range.gltf", "nodes[0].children[1]: there is no node 5 (the file has 1 node)"},
        {"own-child.gltf", "nodes[1].children[0]: node 1 lists itself as a child"},
        {"mesh-out-of-range.gltf", "nodes[0].mesh: there is no mesh 1 (the file has 1 mesh)"},
        {"children-not-array.gltf", "nodes[0].children: expected an array, found an integer"},
        {"name-not-string.gltf", "nodes[1].name: expected a string, found an array"},
        {"scene-out-of-range.gltf", "scene: there is no scene 2 (the file has 1 scene)"},
        {"scene-lists-child.gltf", "scenes[0].nodes[1]: node 1 is a child of node 0, not a root"},
        {"scene-lists-node-twice.gltf", "scenes[0].nodes lists node 0 twice"},
        {"child-listed-twice.gltf", "nodes[0].children lists node 1 twice"},
        {"colour-five-numbers.gltf", "materials[0].pbrMetallicRoughness.baseColorFactor: expected four numbers 0..1, found 5"},
        {"colour-out-of-range.gltf",
         "materials[0].pbrMetallicRoughness.baseColorFactor[1]: value 1.5 out of range 0.0..1.0"},
        {"light-out-of-range.gltf", "nodes[0].extensions.KHR_lights_punctual.light: there is no light 1 (the file has 1 light)"},
        {"no-asset.gltf", "asset: missing"},
        {"version-1.gltf", "asset.version: this is a glTF 1.0 file; only glTF 2.0 files are read"},
        {"version-3.gltf", "asset.version: glTF version \"3.0\" is not supported (only 2.x)"},
        {"version-number.gltf", "asset.version: expected a string, found an integer"},
        {"material-negative.gltf", "meshes[0].primitives[0].material: there is no material -1 (the file has 1 material)"},
        {"syntax.gltf", "line 2, column 26: syntax error while parsing array - unexpected '{'; expected ']'"},
    };
    scenefiles::BuildDemoScene();
    // One dump serves all the cases, since each of them must leave the scene exactly as it was.
    const std::string before = DumpScene();
    for (const auto& c : cases) {
        const std::string path = FixturePath(std::string("gltf-broken/") + c.first);
        // Declared inside the loop so that text from an earlier case cannot pass for this one's
        // error.
        std::string error;
        EXPECT_FALSE(scenefiles::LoadSceneFile(path, &error)) << c.first;
        EXPECT_EQ(error, path + ": " + c.second);
        // Stops the test at the first change, because every later case would be compared with a
        // scene that is already different.
        ASSERT_EQ(DumpScene(), before) << c.first;
    }
}

// ---- binary containers ----

void Put32(std::string& bytes, uint32_t v) {
    // Writes the low byte first, whatever the byte order of the machine: 4096 is 0x1000 and
    // becomes the bytes 00 10 00 00.
    for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xFF);
}

// One chunk as Glb writes it: length, type, then data. The declared length is kept apart from the
// data so that a case can state a false length without changing the bytes that follow.
struct Chunk {
    uint32_t type;
    std::string data;
    // Signed and 64 bits wide, so that -1 stays distinct from every length a 32-bit field can
    // hold.
    int64_t declaredLength = -1;  // -1: the true length
};

constexpr uint32_t kJson = 0x4E4F534A, kBin = 0x004E4942;

// The defaults give a consistent file, and each override changes one header field only, so a case
// can break a single thing. Data is written as given, with no padding added. An empty chunk list
// gives just the 12-byte header.
std::string Glb(const std::vector<Chunk>& chunks, uint32_t version = 2, int64_t declaredTotal = -1,
                uint32_t magic = 0x46546C67) {
    // The body is built first because the file header has to state the total length.
    std::string body;
    for (const Chunk& c : chunks) {
        Put32(body, uint32_t(c.declaredLength >= 0 ? c.declaredLength : int64_t(c.data.size())));
        Put32(body, c.type);
        body += c.data;
    }
    std::string file;
    Put32(file, magic);
    Put32(file, version);
    // The total counts the 12 header bytes as well as the chunks, and each chunk takes 8 bytes
    // plus its data. A single chunk of 12 data bytes therefore makes a total of 32.
    Put32(file, uint32_t(declaredTotal >= 0 ? declaredTotal : int64_t(12 + body.size())));
    return file + body;
}

// The smallest document these tests need: one scene with one root node that has a mesh. Its
// primitive refers to accessor 0 although there are no accessors, which does no harm because the
// import does not read them. The spaces at the end are plain JSON whitespace.
const char* kSmallDocument =
    R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Only", "mesh": 0}],)"
    R"( "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]}    )";

TEST(GltfImport, BinaryContainersAreCheckedChunkByChunk) {
    ScratchFolder folder;
    const std::string path = folder.Path("case.glb");
    std::string error;

    // A sound container must load first, otherwise the refusals below could come from a fault in
    // Glb itself. The second chunk is built by count because a literal of zero bytes would end at
    // the first one.
    WriteTextFile(path, Glb({{kJson, kSmallDocument}, {kBin, std::string(16, '\0')}}));
    ASSERT_TRUE(scenefiles::LoadSceneFile(path, &error)) << error;
    EXPECT_EQ(Outline(), "Only geometry -\n");

    const std::string sound = Glb({{kJson, kSmallDocument}});
    // Taken from the built file, so the expected messages stay right when kSmallDocument is
    // edited.
    const std::string soundSize = std::to_string(sound.size());
    // Each case should get past the checks before the one it is meant for. With a declared chunk
    // length of 1000 the file's total is still true, so the error comes from the chunk and not
    // from the header. In the last case the brace is column 1, "asset" with its quotes fills 2 to
    // 8 and the space is 9, so the stray 7 is at column 10.
    const std::pair<std::string, std::string> cases[] = {
        {"glTF\x02\0\0", "header: the file is shorter than the 12-byte header"},
        {Glb({{kJson, kSmallDocument}}, 2, -1, 0x12345678), "header: not a binary glTF file (wrong magic)"},
        {Glb({{kJson, kSmallDocument}}, 3), "header: container version 3 is not supported (only 2)"},
        {Glb({{kJson, kSmallDocument}}, 2, 4096), "header: length 4096 does not match the file size " + soundSize},
        {Glb({}), "chunk 0: missing: the file has no JSON chunk"},
        {Glb({{kBin, "abcd"}, {kJson, kSmallDocument}}), "chunk 0: the first chunk is not the JSON chunk"},
        {Glb({{kJson, kSmallDocument, 1000}}), "chunk 0: length 1000 runs past the end of the file"},
        {sound + "abc",
         "header: length " + soundSize + " does not match the file size " + std::to_string(sound.size() + 3)},
        {Glb({{kJson, kSmallDocument}, {kJson, "{}"}}), "chunk 1: a second JSON chunk"},
        {Glb({{kJson, "{\"asset\": 7}"}}), "asset: expected an object, found an integer"},
        {Glb({{kJson, "{\"asset\" 7}"}}),
         "line 1, column 10: syntax error while parsing object separator - "
         "unexpected number literal; expected ':'"},
    };
    // Has to come after the sound load above, which replaced the scene; the dump taken next is
    // what every refused file is compared with.
    scenefiles::BuildDemoScene();
    const std::string before = DumpScene();
    for (const auto& c : cases) {
        // Every case overwrites the same file, so the path in front of the expected error stays
        // the same.
        WriteTextFile(path, c.first);
        EXPECT_FALSE(scenefiles::LoadSceneFile(path, &error)) << c.second;
        EXPECT_EQ(error, path + ": " + c.second);
        ASSERT_EQ(DumpScene(), before) << c.second;
    }

    // A truncated chunk header, declared consistently in the file header.
    std::string truncated = Glb({{kJson, kSmallDocument}}) + "abcd";
    // Starts empty because Put32 appends; it then holds exactly the four bytes to be patched in.
    std::string total;
    // Measured after "abcd" was added, so the stated total includes those four stray bytes.
    Put32(total, uint32_t(truncated.size()));
    // The total length sits at bytes 8 to 11, after the magic and the version. Without this patch
    // the file would be refused for a length mismatch, like the "abc" case above, and the chunk
    // check would never be reached. Four bytes replace four, so the size just measured stays true.
    truncated.replace(8, 4, total);
    WriteTextFile(path, truncated);
    EXPECT_FALSE(scenefiles::LoadSceneFile(path, &error));
    // Chunk 0 is the sound JSON chunk. The four bytes left after it are too few for the 8-byte
    // header of a chunk 1.
    EXPECT_EQ(error, path + ": chunk 1: truncated chunk header");
}

}  // namespace
