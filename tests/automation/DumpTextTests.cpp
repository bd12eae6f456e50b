// The dump written directly held to the JSON library's layout: the scene of random scenes
// (odd names, flags, groups, selection, sets, undo labels) as the library dumps its value,
// and library values placed at any depth as the library lays them out itself.
#include "AutomationFixture.h"

#include "Dump.h"
#include "PrettyJson.h"

#include <hostcore/Scene.h>
#include <hostcore/Undo.h>
#include <random>

using automationtest::AutomationTest;
using hostcore::HostNode;
using hostcore::Scene;
using Json = nlohmann::ordered_json;
using scenehost::automation::PrettyJson;

namespace {

// Random scenes and random JSON values are built here from fixed seeds, and the text written
// through PrettyJson is compared with what the JSON library prints for the same data. One
// generator runs through all rounds of a test, so a round's input depends on the draws before it
// and can be reached again only by running those first. Scene rounds reset the shared scene before
// filling it. The last test sends a name through the fixture instead and checks its UTF-8 bytes.
int Pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

// Names with what a writer must escape, characters of other scripts, and bytes that are
// not UTF-8 (which a plug-in may still give a node).
std::string OddName(std::mt19937& rng, int i) {
    static const char* const kPieces[] = {"Box", " ", "\"", "\\", "\t", "\x01", "\xe9", "\x80", "/", "{",
                                          "\u00e9", "\u4e2d", "\U0001F3A9"};
    std::string name = "N" + std::to_string(i);
    for (int k = Pick(rng, 4); k > 0; --k) name += kPieces[Pick(rng, sizeof kPieces / sizeof kPieces[0])];
    return name;
}

void MakeRandomScene(std::mt19937& rng) {
    Scene& scene = Scene::Get();
    std::vector<HostNode*> nodes;
    for (int i = 0; i < 40; ++i) {
        // The empty test must come first, since Pick with zero would divide by zero. A parent is
        // an earlier node, so no cycle can form.
        HostNode* parent = nodes.empty() || Pick(rng, 3) == 0 ? nullptr : nodes[Pick(rng, int(nodes.size()))];
        nodes.push_back(scene.CreateNode(static_cast<hostcore::NodeKind>(Pick(rng, 7)), OddName(rng, i), parent));
    }
    for (HostNode* n : nodes) {
        if (Pick(rng, 4) == 0) scene.SetHidden(n, true);
        if (Pick(rng, 4) == 0) scene.SetFrozen(n, true);
        if (Pick(rng, 3) == 0) scene.Select({n}, true);
    }
    scene.Group({nodes[3], nodes[5]}, "Group \xe9");
    scene.SetNamedSet("Set \x01", {nodes[1], nodes[2]});
    scene.SetNamedSet("Empty", {});
    theHold.Begin();
    scene.Rename(nodes[0], "Renamed");
    theHold.Accept("Label \"quoted\"");
    hostcore::UndoManager::Get().Undo();
}

Json RandomValue(std::mt19937& rng, int depth) {
    switch (depth > 3 ? Pick(rng, 4) : Pick(rng, 7)) {
    case 0: return nullptr;
    case 1: return Pick(rng, 2) == 0;
    case 2: {
        const Json numbers[] = {Json(rng() % 1000), Json(-0.125 * Pick(rng, 9)), Json(-int(rng() % 1000)),
                                Json(1.0 / 3), Json(1e300), Json(18446744073709551615ull)};
        return numbers[Pick(rng, 6)];
    }
    case 3: return std::string("text \"") + char('a' + Pick(rng, 26)) + "\"\n";
    case 4: return Json::array();
    case 5: {
        Json array = Json::array();
        for (int i = Pick(rng, 4); i > 0; --i) array.push_back(RandomValue(rng, depth + 1));
        return array;
    }
    default: {
        Json object = Json::object();
        for (int i = Pick(rng, 4); i > 0; --i) object["k" + std::to_string(i)] = RandomValue(rng, depth + 1);
        return object;
    }
    }
}

}  // namespace

using DumpTextTest = AutomationTest;

TEST_F(DumpTextTest, TheSceneIsWrittenAsTheLibraryDumpsItsValue) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 20; ++round) {
        Scene::Get().Reset();
        MakeRandomScene(rng);
        std::string text;
        PrettyJson out(text);
        scenehost::automation::WriteScene(out, *app);
        ASSERT_EQ(text, scenehost::automation::DescribeScene(*app).dump(2, ' ', false, Json::error_handler_t::replace));
    }
}

TEST_F(DumpTextTest, LibraryValuesAreLaidOutAtAnyDepthAsTheLibraryDoes) {
    std::mt19937 rng(4343);
    for (int round = 0; round < 200; ++round) {
        const Json first = RandomValue(rng, 0), second = RandomValue(rng, 0), third = RandomValue(rng, 0);
        std::string text;
        PrettyJson out(text);
        out.BeginObject();
        out.Key("first");
        out.Value(first);
        out.Key("list");
        out.BeginArray();
        out.Value(second);
        out.BeginArray();
        out.EndArray();
        out.BeginObject();
        out.Key("deep");
        out.Value(third);
        out.EndObject();
        out.EndArray();
        out.EndObject();
        const Json whole = {{"first", first}, {"list", Json::array({second, Json::array(), {{"deep", third}}})}};
        ASSERT_EQ(text, whole.dump(2));

        // The same values copied from their compact text, as the view report is.
        std::string copied;
        PrettyJson copy(copied);
        copy.BeginObject();
        copy.Key("first");
        const std::string firstText = first.dump(), secondText = second.dump(), thirdText = third.dump();
        ASSERT_TRUE(copy.Copy(firstText.data(), firstText.data() + firstText.size()));
        copy.Key("list");
        copy.BeginArray();
        ASSERT_TRUE(copy.Copy(secondText.data(), secondText.data() + secondText.size()));
        copy.BeginArray();
        copy.EndArray();
        copy.BeginObject();
        copy.Key("deep");
        ASSERT_TRUE(copy.Copy(thirdText.data(), thirdText.data() + thirdText.size()));
        copy.EndObject();
        copy.EndArray();
        copy.EndObject();
        ASSERT_EQ(copied, text);
    }
}

TEST_F(DumpTextTest, BrokenTextIsNotCopied) {
    for (const std::string broken : {"{\"a\": [1, 2}", "", "{} {}", "[1,]", "{\"a\": \"\\x\"}"}) {
        std::string text = "kept";
        PrettyJson out(text);
        EXPECT_FALSE(out.Copy(broken.data(), broken.data() + broken.size())) << broken;
        EXPECT_EQ(text, "kept") << broken;
    }
}

// A name outside ASCII reaches the dump as it is (it used to stop the dump).
TEST_F(DumpTextTest, NamesOutsideAsciiDumpAsTheyAre) {
    const nlohmann::json dump = RunAndDump("create geometry \"Caf\u00e9 \u4e2d\u56fd\u83dc\"\n");
    ASSERT_EQ(dump["scene"]["nodes"].size(), 2u);
    EXPECT_EQ(dump["scene"]["nodes"][1]["name"], "Caf\u00e9 \u4e2d\u56fd\u83dc");
}
