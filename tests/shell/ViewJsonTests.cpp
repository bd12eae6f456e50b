// The "Test" command's dump: the debug listing and the view's state as one line of JSON
// that stays valid for any node name.
#include "ShellFixture.h"

#include "QuilloIds.h"

namespace shelltest {
namespace {

TEST_F(ShellTest, ViewJsonHoldsEveryFieldWithItsDefault) {
    Show();
    nlohmann::json view = View();
    // Fields with a fixed starting value. The magic differs from view to view and the node list is
    // nested, so both are checked separately below.
    const nlohmann::json expected = {
        {"visible", true},        {"toolMode", 1},           {"lastEditTool", 0},         {"navigationTool", false},
        {"crossingSelect", true}, {"autoSync", false},       {"autoArrange", true},       {"filterMask", 0xFFFF},
        {"colourMode", IDM_COLOUR_OBJECT},    {"showMaterialNames", false}, {"doubleBuffer", true},   {"alwaysMoveChildren", false},
        {"createArrange", 1},     {"deleteArrange", 0},      {"linkArrange", 2},          {"groupArrange", 2},
    };
    // On a non-const object operator[] yields null for a missing key, so an absent field shows up
    // as a mismatch under its name instead of an exception.
    for (const auto& item : expected.items()) EXPECT_EQ(view[item.key()], item.value()) << item.key();
    EXPECT_TRUE(view["magic"].is_number_unsigned());
    // With nothing selected the field must still be an empty array, not null.
    EXPECT_EQ(view["selection"], nlohmann::json::array());

    const auto& nodes = view["allNodes"];
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_TRUE(nodes[0]["parent"].is_null());
    EXPECT_EQ(nodes[0]["children"], nlohmann::json({"Box01", "Camera01"}));
    EXPECT_EQ(nodes[1]["name"], "Box01");
    EXPECT_EQ(nodes[1]["parent"], "Scene Root");
    EXPECT_EQ(nodes[1]["children"], nlohmann::json({"Sphere01", "Light01"}));
    for (const auto& w : nodes) {
        for (const char* side : {"left", "right", "top", "bottom"}) EXPECT_TRUE(w[side].is_number()) << side;
        for (const char* flag : {"selected", "collapsed", "orphan", "removed"}) EXPECT_EQ(w[flag], false) << flag;
        // Strict comparison, so a box without width or height fails; top is the smaller value
        // because y grows downwards.
        EXPECT_LT(w["left"].get<float>(), w["right"].get<float>());
        EXPECT_LT(w["top"].get<float>(), w["bottom"].get<float>());
    }
    // One JSON call, after a listing that names every window and the root's missing parent.
    EXPECT_EQ(host().messageBoxes.back().caption, "Testing");
    EXPECT_EQ(host().messageBoxes.back().text, "Test OK");
    for (const char* name : {"Box01", "Sphere01", "Light01", "Camera01"})
        EXPECT_NE(host().log.find(std::string(name) + " ("), std::string::npos) << name;
    size_t noParent = host().log.find("\n\tNo Parent");
    // Must stop here on a miss: npos + 1 wraps to 0, and the next search would start from the
    // beginning.
    ASSERT_NE(noParent, std::string::npos);
    // Searching again one character further on shows that the text occurs only once, for the root.
    EXPECT_EQ(host().log.find("\n\tNo Parent", noParent + 1), std::string::npos);
}

TEST_F(ShellTest, ViewJsonEscapesAnyNodeName) {
    // Each name's raw bytes beside the UTF-8 expected after parsing. Valid text comes back
    // unchanged. A byte outside a valid sequence is taken as Latin-1 and encoded alone: E9 becomes
    // C3 A9, and the cut pair E2 82 becomes C3 A2 C2 82. The literals split before "e" keep that
    // letter out of the hex escape.
    const struct {
        const char* name;
        const char* parsed;
    } names[] = {
        {"Quote\"Back\\slash", "Quote\"Back\\slash"},
        {"Tab\tLine\nBell\x07", "Tab\tLine\nBell\x07"},
        {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8C\xB3", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8C\xB3"},
        {"caf\xE9", "caf\xC3\xA9"},                  // a lone Latin-1 byte
        {"cut\xE2\x82", "cut\xC3\xA2\xC2\x82"},      // a truncated sequence
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // an encoded surrogate
    };
    // Created before Show so that the first build of the diagram already includes them.
    for (const auto& n : names) scene().CreateNode(hostcore::NodeKind::Helper, n.name);
    Show();
    nlohmann::json view = View();
    std::vector<std::string> shown = Names(view);
    // Guards the indexing below. The five nodes of the fixture's scene come first, so names[0] is
    // expected at index 5 and the six extra nodes make 11.
    ASSERT_EQ(shown.size(), 5u + std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(shown[5 + i], names[i].parsed) << i;
}

}  // namespace
}  // namespace shelltest
