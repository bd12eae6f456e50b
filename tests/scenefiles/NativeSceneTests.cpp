// The native scene file: round trips, every class of load fault, the scene left alone
// after a failed load, and saves that never damage the file they replace.
#include "HostileDocuments.h"
#include "Limits.h"
#include "SceneFiles.h"
#include "TestSupport.h"

#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <set>

namespace {

using namespace scenefiles_test;
using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;
using Json = nlohmann::json;

// The tests share one process-wide scene, reached through Scene::Get(), so a test whose result
// depends on the scene's content first builds, resets or loads it. Documents go through real
// files: a JSON value from BaseDocument is changed, dumped to text, written to a scratch folder by
// LoadText and loaded with LoadSceneFile. Scenes and undo history are compared as the text of
// DumpScene and DumpHistory, taken before and after the step under test. Refused loads and saves
// are checked twice, by their message and by what they left behind in the scene or on disk.
void AddChunk(Animatable* owner, Class_ID cid, SClass_ID sid, DWORD sub, const std::string& bytes) {
    // An empty chunk still gets a block of one byte, because malloc(0) may return null. The stated
    // size stays 0, and the block is handed over with the call, not freed here.
    void* block = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    owner->AddAppDataChunk(cid, sid, sub, DWORD(bytes.size()), block);
}

// The 256 bytes include NUL, controls and everything above 0x7F, so a chunk cut at a NUL or
// treated as text would not survive. 256 is 85 * 3 + 1, so the base64 form also ends in a lone
// byte with two padding characters.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    return bytes;
}

// The demo scene with app data of every shape and a few states the demo lacks.
void BuildRichScene() {
    scenefiles::BuildDemoScene();
    Scene& scene = Scene::Get();
    HostNode* teapot = scene.FindByName("Teapot");
    AddChunk(teapot, Class_ID(0x1234, 0x5678), UTILITY_CLASS_ID, 0, AllByteValues());
    // Same class id and super class id as the chunk before, so only the sub id tells the two
    // apart. The data is empty, which must come back as a chunk of no bytes and not as a missing
    // chunk.
    AddChunk(teapot, Class_ID(0x1234, 0x5678), UTILITY_CLASS_ID, 7, "");
    // Class id part, super class id and sub id at 4294967295, the top of the range the reader
    // accepts; a trip through a signed 32-bit number would turn them negative, and negative values
    // are refused.
    AddChunk(teapot, Class_ID(0xFFFFFFFF, 1), 0xFFFFFFFF, 0xFFFFFFFF, "x");
    AddChunk(scene.FindByName("Wind"), Class_ID(1, 2), 3, 4, "two");
    // The root is not an entry of the nodes array; its chunks travel in the document's separate
    // root member.
    AddChunk(scene.Root(), Class_ID(9, 9), UTILITY_CLASS_ID, 0, "root data");
    // An empty material name is kept apart from a missing one, which the reader refuses. The
    // colour parts here and in the keys below are exact in binary, so rounding cannot disturb the
    // comparison of dumps.
    scene.SetMaterial(scene.FindByName("Wind"), hostcore::MaterialDesc{Class_ID(5, 6), "", Color{0, 0.25f, 1}});
    scene.Rename(scene.FindByName("Floor"), "Caf\u00e9 Floor \u4e2d\u56fd\u83dc ???");
    HostNode* same = scene.CreateNode(NodeKind::Helper, "Table");  // names need not be unique
    scene.SetWireColor(same, RGB(1, 2, 3));
    scene.SetNamedSet("Empty", {});
    // Three nodes look at one target, and the one it names back is not the first in the
    // file: the first looker stopped looking and came back.
    HostNode* target = scene.FindByName("Key Light Target");
    scene.SetTarget(scene.FindByName("Floor"), target);
    // Clearing the target first takes the light out of the target's lookers, so setting it again
    // puts it behind the others. Node order alone would not give this order back, which is why the
    // file needs targetOrder.
    scene.SetTarget(scene.FindByName("Key Light"), nullptr);
    scene.SetTarget(scene.FindByName("Key Light"), target);
    // The later key is set first and the other lies at a negative time. The reader accepts keys
    // only in increasing time, so the saved file must list -80 before 160 whatever order they were
    // set in.
    scene.SetMaterialKey(scene.FindByName("Table Top"), 160, Color{0.125f, 0.5f, 1});
    scene.SetMaterialKey(scene.FindByName("Table Top"), -80, Color{1, 0, 0.75f});
    scene.SetHideFlags(HIDE_LIGHTS | HIDE_WSMS);
    scene.SetCurrentTime(4800);
}

// The sound document that the fault cases change. Their expected places rely on its layout:
// nodes[0] is Box, nodes[1] is its child Cam, which looks at nodes[2]. The ids 10, 20 and 30
// differ from the indexes, so mixing up the two shows. It leaves out hideFlags, currentTime,
// targetOrder and material keys on purpose: FilesWithoutTheLaterMembersReadAsBefore depends on
// their absence. The data "AAEC" is the bytes 0, 1, 2.
Json BaseDocument() {
    return Json::parse(R"({
      "format": "scenehost-scene", "version": 1,
      "root": {"appData": []},
      "nodes": [
        {"id": 10, "parent": null, "kind": "geometry", "name": "Box", "colour": [10, 20, 30],
         "material": {"classId": [2, 0], "name": "Red", "colour": [1, 0, 0]},
         "appData": [{"classId": [1, 2], "superClassId": 3, "subId": 4, "data": "AAEC"}]},
        {"id": 20, "parent": 10, "kind": "camera", "name": "Cam", "target": 30},
        {"id": 30, "parent": null, "kind": "helper", "name": "Cam Target", "hidden": true}
      ],
      "namedSets": [{"name": "Set", "nodes": [10, 20]}]
    })");
}

// Each call overwrites the same case.scene, so a caller can work out once the path that starts the
// error messages.
bool LoadText(const ScratchFolder& folder, const std::string& text, std::string* error) {
    const std::string path = folder.Path("case.scene");
    WriteTextFile(path, text);
    return scenefiles::LoadSceneFile(path, error);
}

TEST(NativeScene, RoundTripPreservesEveryNodeStateAppDataAndSet) {
    ScratchFolder folder;
    BuildRichScene();
    const std::string before = DumpScene();
    std::string error;
    ASSERT_TRUE(scenefiles::SaveSceneFile(folder.Path("rich.scene"), &error)) << error;

    // Emptied first, so that a load that did nothing could not pass the comparison below.
    Scene::Get().Reset();
    ASSERT_TRUE(scenefiles::LoadSceneFile(folder.Path("rich.scene"), &error)) << error;
    EXPECT_EQ(DumpScene(), before);
    EXPECT_EQ(DumpHistory(), "undo: redo:");

    // Names are in the file as the host has them.
    EXPECT_NE(ReadTextFile(folder.Path("rich.scene")).find("\"Caf\u00e9 Floor \u4e2d\u56fd\u83dc ???\""),
              std::string::npos);

    // Saving the loaded scene writes the same file again.
    ASSERT_TRUE(scenefiles::SaveSceneFile(folder.Path("again.scene"), &error)) << error;
    // Stricter than comparing dumps: it also fails if the order of members or the form of numbers
    // changes from one save to the next.
    EXPECT_EQ(ReadTextFile(folder.Path("again.scene")), ReadTextFile(folder.Path("rich.scene")));
}

TEST(NativeScene, LoadReplacesTheSceneWithoutHistoryAndKeepsChildOrder) {
    ScratchFolder folder;
    Scene& scene = Scene::Get();
    scene.Reset();
    scene.CreateNode(NodeKind::Geometry, "Old");
    // There must be history to lose, or the empty history checked after the load would prove
    // nothing.
    ASSERT_FALSE(hostcore::UndoManager::Get().UndoLabels().empty());

    // Children listed before their parent, in an order unlike their ids.
    std::string error;
    // Parents 9 and 5 are named by id, and 9 appears only after its children, so links can be
    // resolved only once all the nodes are read. B (id 5) stands before A (id 2), so ordering
    // children by id would swap them.
    ASSERT_TRUE(LoadText(folder, R"({"format": "scenehost-scene", "version": 1, "nodes": [
        {"id": 5, "parent": 9, "kind": "shape", "name": "B"},
        {"id": 2, "parent": 9, "kind": "light", "name": "A"},
        {"id": 9, "parent": null, "kind": "other", "name": "P", "groupHead": true, "openGroup": true},
        {"id": 1, "parent": 5, "kind": "spacewarp", "name": "C", "groupMember": true, "frozen": true}]})",
                         &error))
        << error;
    EXPECT_EQ(scene.FindByName("Old"), nullptr);
    EXPECT_EQ(DumpHistory(), "undo: redo:");
    HostNode* p = scene.FindByName("P");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Children().size(), 2u);
    EXPECT_EQ(p->Children()[0]->Name(), "B");
    EXPECT_EQ(p->Children()[1]->Name(), "A");
    EXPECT_EQ(scene.FindByName("C")->Parent(), scene.FindByName("B"));
    EXPECT_TRUE(p->GroupHead() && p->OpenGroup());
    // C's entry has no openGroup member, yet it reports an open group: it sits under B, which sits
    // under the open head P.
    EXPECT_TRUE(scene.FindByName("C")->GroupMember() && scene.FindByName("C")->OpenGroup());
    EXPECT_TRUE(scene.FindByName("C")->IsFrozenFlag());
    EXPECT_EQ(scene.FindByName("C")->Kind(), NodeKind::SpaceWarp);
}

// One way to spoil BaseDocument. The change edits a copy in place, and the expected text is a
// std::string because some messages are put together from the limits at run time.
struct BrokenCase {
    const char* what;
    std::function<void(Json&)> change;
    std::string expected;  // the error after "file: "
};

TEST(NativeScene, EveryFaultIsPlacedAndLeavesTheSceneUntouched) {
    ScratchFolder folder;
    std::string error;
    // With the unchanged base shown to load, a refusal below can come only from the case's own
    // change. This load replaces the scene, so the scene to be protected is built after it.
    ASSERT_TRUE(LoadText(folder, BaseDocument().dump(), &error)) << error;  // the base is sound

    // Character positions in the base64 messages count from 0. "AA*C" fails at 2, the asterisk;
    // "AAE" fails at 3, its end, where padding is due; "AB==" fails at 1, because B stands for
    // 000001 and its last four bits, which no byte uses, are not zero. In the cycle case node 10
    // gets the parent 20, whose parent is 10, and the loop is reported at the first node of the
    // file that lies on it.
    const BrokenCase cases[] = {
        {"top level", [](Json& d) { d = Json::array(); }, "expected an object, found an array"},
        {"format missing", [](Json& d) { d.erase("format"); }, "format: missing"},
        {"format wrong", [](Json& d) { d["format"] = "other"; }, "format: not a scene file (\"other\")"},
        {"version newer", [](Json& d) { d["version"] = 2; },
         "version: unsupported version 2; this program reads version 1"},
        {"version type", [](Json& d) { d["version"] = "1"; }, "version: expected a whole number, found a string"},
        {"nodes missing", [](Json& d) { d.erase("nodes"); }, "nodes: missing"},
        {"nodes type", [](Json& d) { d["nodes"] = Json::object(); }, "nodes: expected an array, found an object"},
        {"node type", [](Json& d) { d["nodes"][1] = 5; }, "nodes[1]: expected an object, found an integer"},
        {"id missing", [](Json& d) { d["nodes"][2].erase("id"); }, "nodes[2].id: missing"},
        {"id negative", [](Json& d) { d["nodes"][0]["id"] = -3; }, "nodes[0].id: negative value -3"},
        {"id fraction", [](Json& d) { d["nodes"][0]["id"] = 1.5; },
         "nodes[0].id: expected a whole number, found a number"},
        {"id duplicate", [](Json& d) { d["nodes"][2]["id"] = 10; }, "nodes[2].id: 10 is also the id of nodes[0]"},
        {"parent missing", [](Json& d) { d["nodes"][0].erase("parent"); }, "nodes[0].parent: missing"},
        {"parent unknown", [](Json& d) { d["nodes"][1]["parent"] = 17; }, "nodes[1].parent: no node has the id 17"},
        {"parent type", [](Json& d) { d["nodes"][1]["parent"] = "10"; },
         "nodes[1].parent: expected a whole number, found a string"},
        {"parent self", [](Json& d) { d["nodes"][1]["parent"] = 20; },
         "nodes[1].parent: a node cannot be its own parent"},
        {"parent cycle", [](Json& d) { d["nodes"][0]["parent"] = 20; },
         "nodes[0].parent: the parent chain loops back to this node"},
        {"kind unknown", [](Json& d) { d["nodes"][1]["kind"] = "teapot"; }, "nodes[1].kind: unknown kind \"teapot\""},
        {"kind root", [](Json& d) { d["nodes"][1]["kind"] = "root"; }, "nodes[1].kind: unknown kind \"root\""},
        {"name missing", [](Json& d) { d["nodes"][0].erase("name"); }, "nodes[0].name: missing"},
        {"name type", [](Json& d) { d["nodes"][0]["name"] = nullptr; }, "nodes[0].name: expected a string, found null"},
        {"name long", [](Json& d) { d["nodes"][0]["name"] = std::string(1025, 'n'); },
         "nodes[0].name: longer than 1024 bytes"},
        {"name NUL", [](Json& d) { d["nodes"][0]["name"] = std::string("a\0b", 3); },
         "nodes[0].name: contains a NUL character"},
        {"flag type", [](Json& d) { d["nodes"][2]["hidden"] = 1; },
         "nodes[2].hidden: expected true or false, found an integer"},
        {"colour range", [](Json& d) { d["nodes"][0]["colour"][2] = 256; },
         "nodes[0].colour[2]: value 256 out of range 0..255"},
        {"colour size",
         [](Json& d) {
             // A braced list of plain values becomes a JSON array, here one entry short of a
             // colour.
             d["nodes"][0]["colour"] = {1, 2};
         },
         "nodes[0].colour: expected three numbers 0..255, found 2"},
        {"material colour", [](Json& d) { d["nodes"][0]["material"]["colour"][0] = 1.5; },
         "nodes[0].material.colour[0]: value 1.5 out of range 0.0..1.0"},
        {"material class",
         [](Json& d) {
             // 4294967296 is 2^32, one past the largest 32-bit value. Cut to 32 bits it would
             // become 0, giving the valid class id [2, 0], so the range has to be checked before
             // narrowing.
             d["nodes"][0]["material"]["classId"] = {2, 4294967296};
         },
         "nodes[0].material.classId[1]: value 4294967296 out of range 0..4294967295"},
        {"material class size",
         [](Json& d) {
             d["nodes"][0]["material"]["classId"] = {2, 0, 0};
         },
         "nodes[0].material.classId: expected two numbers, found 3"},
        {"material name", [](Json& d) { d["nodes"][0]["material"].erase("name"); }, "nodes[0].material.name: missing"},
        {"target unknown", [](Json& d) { d["nodes"][1]["target"] = 31; }, "nodes[1].target: no node has the id 31"},
        {"target self", [](Json& d) { d["nodes"][1]["target"] = 20; }, "nodes[1].target: a node cannot target itself"},
        {"target order", [](Json& d) { d["nodes"][1]["targetOrder"] = -1; },
         "nodes[1].targetOrder: negative value -1"},
        {"hide flags kind", [](Json& d) { d["hideFlags"] = {"light", "teapot"}; },
         "hideFlags[1]: unknown kind \"teapot\""},
        {"hide flags twice", [](Json& d) { d["hideFlags"] = {"camera", "camera"}; },
         "hideFlags lists \"camera\" twice"},
        {"hide flags longer than the kinds", [](Json& d) { d["hideFlags"] = Json(std::vector<std::string>(65, "light")); },
         "hideFlags lists \"light\" twice"},
        {"time fraction", [](Json& d) { d["currentTime"] = 1.5; }, "currentTime: expected a whole number of ticks"},
        {"key order",
         [](Json& d) {
             // Equal times are refused as well: each key must be strictly later than the one
             // before. The inner braces are name and value pairs, which the JSON library turns
             // into objects, and the outer ones form the array.
             d["nodes"][0]["material"]["keys"] = {{{"time", 10}, {"colour", {0, 0, 0}}},
                                                  {{"time", 10}, {"colour", {1, 1, 1}}}};
         },
         "nodes[0].material.keys[1].time: 10 is not after the time of keys[0] (10); keys are in increasing time"},
        {"key colour",
         [](Json& d) {
             // Written 2.0 and not 2, because the message repeats the number as the document has
             // it. A single key keeps the time order out of the case.
             d["nodes"][0]["material"]["keys"] = {{{"time", 10}, {"colour", {0, 2.0, 0}}}};
         },
         "nodes[0].material.keys[0].colour[1]: value 2.0 out of range 0.0..1.0"},
        {"chunk base64", [](Json& d) { d["nodes"][0]["appData"][0]["data"] = "AA*C"; },
         "nodes[0].appData[0].data: invalid base64 at character 2"},
        {"chunk padding", [](Json& d) { d["nodes"][0]["appData"][0]["data"] = "AAE"; },
         "nodes[0].appData[0].data: invalid base64 at character 3"},
        {"chunk bits", [](Json& d) { d["nodes"][0]["appData"][0]["data"] = "AB=="; },
         "nodes[0].appData[0].data: invalid base64 at character 1"},
        {"chunk key twice", [](Json& d) { d["nodes"][0]["appData"].push_back(d["nodes"][0]["appData"][0]); },
         "nodes[0].appData[1]: the same class id, super class id and sub id as appData[0]"},
        {"chunk super class", [](Json& d) { d["nodes"][0]["appData"][0]["superClassId"] = -1; },
         "nodes[0].appData[0].superClassId: negative value -1"},
        {"chunk too many",
         [](Json& d) {
             d["nodes"][1]["appData"] = Json::array();
             // Assigning past the end of a JSON array fills the gap with nulls, so index 1024
             // makes 1025 entries. None of them is a valid chunk, yet the expected fault is the
             // count: it must be checked before any entry is looked at.
             d["nodes"][1]["appData"][1024] = 0;
         },
         "nodes[1].appData: 1025 entries, more than the 1024 the host reads"},
        {"root chunk",
         [](Json& d) {
             // One chunk with everything but its data, showing that the root's chunks are held to
             // the same rules as a node's.
             d["root"]["appData"] = {{{"classId", {1, 2}}, {"superClassId", 3}, {"subId", 4}}};
         },
         "root.appData[0].data: missing"},
        {"set member unknown", [](Json& d) { d["namedSets"][0]["nodes"][1] = 99; },
         "namedSets[0].nodes[1]: no node has the id 99"},
        {"set member twice", [](Json& d) { d["namedSets"][0]["nodes"][1] = 10; },
         "namedSets[0].nodes lists the id 10 twice"},
        {"set longer than the nodes", [](Json& d) { d["namedSets"][0]["nodes"] = {10, 20, 30, 10}; },
         "namedSets[0].nodes lists the id 10 twice"},
        {"set name twice", [](Json& d) { d["namedSets"].push_back(d["namedSets"][0]); },
         "namedSets[1].name: namedSets[0] has the same name"},
        {"node count",
         [](Json& d) {
             d["nodes"] = Json::array();
             // Grows the array to kMaxNodes + 1 entries, the smallest count over the bound. As
             // with the chunks, the count has to be reported ahead of the worthless entries.
             d["nodes"][scenefiles::kMaxNodes] = 0;
         },
         "nodes: " + std::to_string(scenefiles::kMaxNodes + 1) + " entries, more than the " +
             std::to_string(scenefiles::kMaxNodes) + " the host reads"},
    };

    scenefiles::BuildDemoScene();
    // Without this entry a refused load that cleared the undo history would go unnoticed.
    Scene::Get().Rename(Scene::Get().FindByName("Floor"), "Carpet");  // one entry of history
    const std::string scene = DumpScene();
    const std::string history = DumpHistory();
    const std::string path = folder.Path("case.scene");
    for (const BrokenCase& c : cases) {
        // A fresh copy for each case, so that changes do not pile up and hide one another.
        Json doc = BaseDocument();
        c.change(doc);
        // Emptied so that a load failing without a message cannot pass on the text of the case
        // before.
        error.clear();
        EXPECT_FALSE(LoadText(folder, doc.dump(), &error)) << c.what;
        EXPECT_EQ(error, path + ": " + c.expected) << c.what;
        // These two stop the test where the others go on: once a case has altered the scene or its
        // history, each later comparison would fail for the same reason.
        ASSERT_EQ(DumpScene(), scene) << c.what;
        ASSERT_EQ(DumpHistory(), history) << c.what;
    }
}

TEST(NativeScene, FilesWithoutTheLaterMembersReadAsBefore) {
    ScratchFolder folder;
    Scene& scene = Scene::Get();
    // Values other than the defaults, so that the zeros below show the load resetting them and not
    // merely leaving them alone.
    scene.SetHideFlags(HIDE_CAMERAS);
    scene.SetCurrentTime(99);
    std::string error;
    ASSERT_TRUE(LoadText(folder, BaseDocument().dump(), &error)) << error;
    EXPECT_EQ(scene.HideFlags(), 0u);
    EXPECT_EQ(scene.CurrentTime(), 0);
    EXPECT_TRUE(scene.FindByName("Box")->MaterialInfo()->keys.empty());
    EXPECT_EQ(scene.FindByName("Cam Target")->TargetedBy(), scene.FindByName("Cam"));
}

TEST(NativeScene, SeveralLookersJoinTheirTargetInTheirOrder) {
    ScratchFolder folder;
    Json doc = BaseDocument();
    doc["nodes"][0]["target"] = 30;  // Box looks at the camera's target too, named back first
    doc["nodes"][0]["targetOrder"] = 0;
    doc["nodes"][1]["targetOrder"] = 1;
    doc["hideFlags"] = {"camera", "spacewarp"};
    doc["currentTime"] = -320;
    // Black at time 0 and (1, 0.5, 0) at time 100, so the colour asked for at time 50 below lies
    // halfway: red 0.5 and green 0.25.
    doc["nodes"][0]["material"]["keys"] = {{{"time", 0}, {"colour", {0, 0, 0}}}, {{"time", 100}, {"colour", {1, 0.5, 0}}}};
    std::string error;
    ASSERT_TRUE(LoadText(folder, doc.dump(), &error)) << error;
    Scene& scene = Scene::Get();
    HostNode* target = scene.FindByName("Cam Target");
    EXPECT_EQ(target->Lookers(), (std::vector<HostNode*>{scene.FindByName("Box"), scene.FindByName("Cam")}));
    // The names in the file become bits of one mask: "camera" gives HIDE_CAMERAS and "spacewarp"
    // gives HIDE_WSMS.
    EXPECT_EQ(scene.HideFlags(), static_cast<DWORD>(HIDE_CAMERAS | HIDE_WSMS));
    EXPECT_EQ(scene.CurrentTime(), -320);
    const Color half = scene.FindByName("Box")->GetMaterial()->GetColor(50);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.25f);
    // Without an order the nodes' order decides.
    doc["nodes"][0].erase("targetOrder");
    doc["nodes"][1].erase("targetOrder");
    ASSERT_TRUE(LoadText(folder, doc.dump(), &error)) << error;
    // Looked up again by name, because the second load replaced the scene and the node pointers
    // taken from the first no longer belong to it.
    EXPECT_EQ(scene.FindByName("Cam Target")->TargetedBy(), scene.FindByName("Box"));
}

TEST(NativeScene, TextFaultsArePlacedByLineAndColumn) {
    ScratchFolder folder;
    const std::string path = folder.Path("case.scene");
    std::string error;

    EXPECT_FALSE(LoadText(folder, "{\n  \"format\": \"scenehost-scene\",\n  \"version\": 1 x\n}", &error));
    // rfind with position 0 tests for a prefix, which leaves the rest of the parser's wording
    // open. In the third line two spaces, the quoted name, the colon, a space, the 1 and another
    // space fill 15 columns, so the stray x is at 16.
    EXPECT_EQ(error.rfind(path + ": line 3, column 16: syntax error", 0), 0u) << error;

    EXPECT_FALSE(LoadText(folder, "", &error));
    EXPECT_EQ(error.rfind(path + ": line 1, column 1: ", 0), 0u) << error;

    // Bounded before parsing: a hostile nesting depth never reaches a recursive walk.
    EXPECT_FALSE(LoadText(folder, "{\"format\": " + std::string(100000, '[') + std::string(100000, ']') + "}", &error));
    // The brace is level 1 and the first bracket, at column 12, is level 2. Level 65 is therefore
    // the 64th bracket, at column 12 + 63 = 75.
    EXPECT_EQ(error, path + ": line 1, column 75: nested deeper than 64 levels");

    // Brackets inside strings do not count.
    Json doc = BaseDocument();
    // 200 brackets are far over the 64 levels but well within the 1024 bytes of a name, so only a
    // depth count that ignored quotes would refuse this.
    doc["nodes"][0]["name"] = std::string(200, '[');
    EXPECT_TRUE(LoadText(folder, doc.dump(), &error)) << error;
}

// The hostile fixtures (HostileInputTests reads them without a scene) loaded as the host
// loads a file: refused, naming the file and the place, and the scene left as it was.
TEST(NativeScene, HostileDocumentsLeaveTheSceneUntouched) {
    for (const HostileDocument& d : kHostileDocuments) {
        const std::string path = FixturePath(std::string("hostile/") + d.file);
        const LoadOutcome outcome = LoadOverDemo(path);
        EXPECT_FALSE(outcome.loaded) << d.file;
        // The table holds the text without the path, so HostileInputTests and this test can share
        // it; loading from a file adds the path in front.
        EXPECT_EQ(outcome.error, path + ": " + d.error);
        EXPECT_TRUE(outcome.untouched) << d.file;
    }
}

TEST(NativeScene, UnreadableFilesAreReported) {
    ScratchFolder folder;
    std::string error;
    const std::string missing = folder.Path("missing.scene");
    EXPECT_FALSE(scenefiles::LoadSceneFile(missing, &error));
    // Only the start is compared; the reason after it is left open.
    EXPECT_EQ(error.rfind(missing + ": cannot open the file: ", 0), 0u) << error;

    // An oversized file is refused by its size alone.
    const std::string huge = folder.Path("huge.scene");
    HANDLE h = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    // One byte over the limit, the smallest size that must be refused.
    size.QuadPart = LONGLONG(scenefiles::kMaxFileBytes) + 1;
    // Moving the pointer and setting the end of file there gives the file its size without writing
    // its content.
    ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h));
    // The handle was opened with no sharing, so while it is open the load would fail to open the
    // file and never reach the size check.
    CloseHandle(h);
    EXPECT_FALSE(scenefiles::LoadSceneFile(huge, &error));
    EXPECT_EQ(error, huge + ": the file is larger than " + std::to_string(scenefiles::kMaxFileBytes >> 20) + " MiB (" +
                         std::to_string(scenefiles::kMaxFileBytes + 1) + " bytes)");
}

TEST(NativeScene, FailedSavesLeaveTheOldFileIntact) {
    ScratchFolder folder;
    const std::string path = folder.Path("kept.scene");
    std::string error;
    scenefiles::BuildDemoScene();
    ASSERT_TRUE(scenefiles::SaveSceneFile(path, &error)) << error;
    const std::string old = ReadTextFile(path);

    // Saving over it again replaces it and leaves no temporary file.
    Scene::Get().CreateNode(NodeKind::Helper, "Extra");
    // The extra node makes the new text differ from the old, which is how the test tells a
    // replaced file from one left alone.
    ASSERT_TRUE(scenefiles::SaveSceneFile(path, &error)) << error;
    const std::string current = ReadTextFile(path);
    EXPECT_NE(current, old);
    EXPECT_EQ(folder.FileCount(), 1);

    // A scene no file may hold: nothing is written.
    Scene::Get().Rename(Scene::Get().FindByName("Extra"), std::string(1025, 'x'));
    EXPECT_FALSE(scenefiles::SaveSceneFile(path, &error));
    // A save names the node by its name, since there is no document whose index it could give.
    EXPECT_EQ(error, path + ": node \"" + std::string(1025, 'x') + "\": the name is longer than 1024 bytes");
    EXPECT_EQ(ReadTextFile(path), current);
    EXPECT_EQ(folder.FileCount(), 1);
    // The valid name goes back so that the next save gets past the name check and fails on the
    // locked file instead.
    Scene::Get().Rename(Scene::Get().FindByName(std::string(1025, 'x')), "Extra");

    // The target cannot be replaced while another program has it open without sharing
    // deletion: the temporary file goes, the old file stays.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Makes the scene differ from the file again, so a save that got through would show in the
    // comparison below.
    Scene::Get().CreateNode(NodeKind::Helper, "More");
    EXPECT_FALSE(scenefiles::SaveSceneFile(path, &error));
    EXPECT_EQ(error.rfind(path + ": cannot replace the file: ", 0), 0u) << error;
    CloseHandle(reader);
    EXPECT_EQ(ReadTextFile(path), current);
    EXPECT_EQ(folder.FileCount(), 1);

    // No folder to write in.
    const std::string nowhere = folder.Path("no such folder\\x.scene");
    // The failure comes at the temporary file, before anything is replaced: it is created beside
    // the target, in a folder that does not exist.
    EXPECT_FALSE(scenefiles::SaveSceneFile(nowhere, &error));
    EXPECT_EQ(error.rfind(nowhere + ": cannot create a temporary file in ", 0), 0u) << error;
    EXPECT_EQ(folder.FileCount(), 1);

    // Import formats are never written.
    EXPECT_FALSE(scenefiles::SaveSceneFile(folder.Path("x.GLTF"), &error));
    EXPECT_EQ(folder.FileCount(), 1);
}

TEST(NativeScene, DemoSceneIsDeterministicAndCoversEveryState) {
    scenefiles::BuildDemoScene();
    const std::string first = DumpScene();
    EXPECT_EQ(DumpHistory(), "undo: redo:");
    // Built a second time over the first, so anything left over from the earlier scene, or
    // differing from one build to the next, would change the dump.
    scenefiles::BuildDemoScene();
    EXPECT_EQ(DumpScene(), first);

    Scene& scene = Scene::Get();
    const std::vector<HostNode*> nodes = scene.PreOrder();
    // PreOrder includes the root, so these bounds mean 20 to 30 nodes besides it. The loop below
    // skips the root for the same reason.
    EXPECT_GE(nodes.size(), 21u);
    EXPECT_LE(nodes.size(), 31u);
    std::set<NodeKind> kinds;
    int depth = 0, hidden = 0, frozen = 0, withMaterial = 0, otherMaterial = 0, animated = 0, targets = 0,
        namedBack = 0, openHeads = 0, closedHeads = 0;
    for (HostNode* n : nodes) {
        if (n == scene.Root()) continue;
        kinds.insert(n->Kind());
        int d = 0;
        // Counts the steps up to the root, which has no parent: a node directly under the root has
        // depth 1, so the depth of 4 asked for below needs three nodes between it and the root.
        for (HostNode* p = n; p->Parent(); p = p->Parent()) ++d;
        depth = std::max(depth, d);
        hidden += n->IsHiddenFlag();
        frozen += n->IsFrozenFlag();
        if (auto m = n->MaterialInfo()) {
            ++withMaterial;
            otherMaterial += m->classId != STANDARD_MATERIAL_CLASS_ID;
            animated += !m->keys.empty();
        }
        if (n->Target()) {
            ++targets;
            // A target names back just one of its lookers, so with two nodes on one target only
            // one of them counts here. That gives 3 targets set but 2 named back.
            namedBack += n->Target()->TargetedBy() == n;
            EXPECT_TRUE(n->Kind() == NodeKind::Camera || n->Kind() == NodeKind::Light) << n->Name();
        }
        // The conditional picks which counter to increase, so each group head counts once, as open
        // or as closed.
        if (n->GroupHead()) ++(n->OpenGroup() ? openHeads : closedHeads);
    }
    EXPECT_EQ(kinds.size(), 7u);  // the six categories and another kind
    EXPECT_GE(depth, 4);
    EXPECT_GE(hidden, 1);
    EXPECT_GE(frozen, 1);
    EXPECT_GE(withMaterial, 1);
    EXPECT_GE(otherMaterial, 1);
    // At least one node has no material; the 1 taken off is the root, which the loop did not
    // count.
    EXPECT_LT(withMaterial, int(nodes.size()) - 1);
    EXPECT_GE(animated, 1);
    EXPECT_EQ(targets, 3);
    EXPECT_EQ(namedBack, 2);  // one target is looked at by two nodes
    EXPECT_NE(scene.HideFlags(), 0u);
    EXPECT_EQ(openHeads, 1);
    EXPECT_EQ(closedHeads, 1);
    EXPECT_GE(scene.NamedSetCount(), 2);
    EXPECT_TRUE(scene.FindByName("Main Camera")->Kind() == NodeKind::Camera);
    EXPECT_TRUE(scene.FindByName("Key Light")->Kind() == NodeKind::Light);
}

}  // namespace
