// The display filter's mask and selection by type against the host's real scene.
#include "SelectionFixture.h"

namespace quillo::test {
namespace {

TEST_F(SelectionTest, FilterCommandsSwitchTheirCategories) {
    struct Case {
        int command;
        bool on;
        unsigned int mask;
    } steps[] = {
        {IDM_FILTER_LIGHTS, false, 0xFFFB},
        {IDM_FILTER_CAMERAS, false, 0xFFF3},
        {IDM_FILTER_LIGHTS, true, 0xFFF7},
        {IDM_FILTER_ALL, false, 0},
        {IDM_FILTER_SPACE_WARPS, true, 32},
        {IDM_FILTER_GEOMETRY, true, 33},
        {IDM_SELECT_ALL, false, 33},  // not a filter command
        {IDM_FILTER_ALL, true, 0xFFFF},
    };
    SelectInDiagram({"Light01"});
    for (const Case& c : steps) {
        DisplayFilter(*client).SetFilter(c.command, c.on, true);
        EXPECT_EQ(client->filterMask, c.mask) << c.command;
    }
    EXPECT_EQ(DiagramSelected(), (Names{"Light01"})) << "the selection is not touched";
    EXPECT_EQ(FilterBit(IDM_FILTER_SHAPES), 2u);
    EXPECT_EQ(FilterBit(IDM_FILTER_HELPERS), 16u);
}

TEST_F(SelectionTest, SelectByTypeAddsMatchingShownBoxes) {
    // The diagram follows the scene: the new nodes get boxes of their own, listed last.
    for (const char* name : {"Teapot01", "Plane01", "Torus01"}) Node(name);
    SelectInDiagram({"Sphere01", "Camera01", "Box01"});
    DisplayFilter(*client).SelectByType(GEOMOBJECT_CLASS_ID, 1);
    // Boxes already selected keep their places and are not listed twice. The new ones follow in
    // the reverse of the order in which they were created.
    EXPECT_EQ(DiagramSelected(), (Names{"Sphere01", "Camera01", "Box01", "Torus01", "Plane01", "Teapot01"}));
    EXPECT_TRUE(host.selects.empty());

    Selection().ClearSelection(true);
    // Bit 1 is geometry, so its boxes are now filtered out and selecting by that type must find
    // none to add.
    client->filterMask &= ~1u;
    DisplayFilter(*client).SelectByType(GEOMOBJECT_CLASS_ID, 1);
    EXPECT_TRUE(DiagramSelected().empty()) << "geometry hidden: nothing added";

    // With the full mask lights are shown again, and with autoSync on the result must also reach
    // the host. The single recorded push holds the box selected beforehand as well as the added
    // light.
    client->filterMask = 0xFFFF;
    client->autoSync = true;
    SelectInDiagram({"Point01"});
    DisplayFilter(*client).SelectByType(LIGHT_CLASS_ID, 1);
    ASSERT_EQ(host.selects.size(), 1u) << "one push of the whole result";
    EXPECT_EQ(host.selects[0].nodes, (Names{"Point01", "Light01"}));
    EXPECT_EQ(HostSelected(), (Names{"Light01", "Point01"}));
    DisplayFilter(*client).SelectByType(SYSTEM_CLASS_ID, 1);
    EXPECT_EQ(DiagramSelected(), (Names{"Point01", "Light01"})) << "other kinds are never selected";
}

}  // namespace
}  // namespace quillo::test
