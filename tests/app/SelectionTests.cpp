// Every selection change shows at once: the status bar's count and the viewport pane's
// highlight follow clicks in the explorer, the Edit menu, named sets and a plug-in's
// requests through the host's interface.
#include "AppFixture.h"

#include "commands/HostCommands.h"
#include "HostSdk.h"
#include "explorer/SceneExplorer.h"

#include <functional>

using namespace apptest;
using namespace scenehost;
using hostcore::HostNode;
using hostcore::Scene;

namespace {

// Integer division rounds the midpoint: a label from x 10 to 31 is clicked at x 20.
POINT LabelCentre(SceneExplorer& explorer, HostNode* node) {
    RECT r{};
    explorer.LabelRect(node, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

// The steps form one chain, so each expected count rests on the selection the step before it left.
// Ctrl+click adds Wind to Floor and gives 2, and the last step takes Wind out of the named pair
// and leaves 1. Moving a step means working out the counts after it again.
TEST_F(AppTest, EverySelectionChangeShowsInTheStatusBarAndTheViewportAtOnce) {
    HostNode* floor = Make("Floor");
    HostNode* wind = Make("Wind");
    Make("Teapot");
    Scene::Get().SetNamedSet("Pair", {floor, wind});
    Pump();
    HWND tree = Main().Explorer().Window();
    HWND viewport = Main().Viewport().Window();
    NodeTab windOnly;
    // A HostNode** does not convert to a SceneNode**, so the pointer is first copied into a
    // variable of the base type whose address can be passed.
    SceneNode* windNode = wind;
    windOnly.Append(1, &windNode);
    // The label's centre is worked out when the step runs, not when the table is built. node and
    // keys are captured by value because they are parameters of the outer lambda and are gone by
    // then.
    const auto click = [&](HostNode* node, WPARAM keys) {
        return [&, node, keys] { PostClick(tree, LabelCentre(Main().Explorer(), node), keys); };
    };
    const struct {
        const char* what;
        std::function<void()> act;
        const char* counts;
    } steps[] = {
        {"click Wind", click(wind, 0), "3 nodes, 1 selected"},
        {"click Floor", click(floor, 0), "3 nodes, 1 selected"},
        {"Ctrl+click Wind", click(wind, MK_CONTROL), "3 nodes, 2 selected"},
        {"Select None", [&] { Command(IDM_EDIT_SELECT_NONE); }, "3 nodes, 0 selected"},
        {"Select All", [&] { Command(IDM_EDIT_SELECT_ALL); }, "3 nodes, 3 selected"},
        {"a plug-in clears", [] { GetCOREInterface()->ClearNodeSelection(1); }, "3 nodes, 0 selected"},
        {"the named set", [&] { Command(IDM_SELECTION_SET_FIRST); }, "3 nodes, 2 selected"},
        {"a plug-in deselects", [&] { GetCOREInterface()->SelectNodes(&windOnly, 0, 1); }, "3 nodes, 1 selected"},
    };
    for (const auto& step : steps) {
        step.act();
        Pump();
        EXPECT_EQ(StatusText(Main().StatusBar(), 1), step.counts) << step.what;
        EXPECT_EQ(ClientPixels(viewport, false), ClientPixels(viewport, true)) << step.what << ": the viewport";
    }
}

// Select All and a named set agree: neither selects a hidden or a frozen node.
TEST_F(AppTest, SelectAllAndNamedSetsLeaveHiddenAndFrozenNodesOut) {
    HostNode* shown = Make("Shown");
    HostNode* hidden = Make("Hidden");
    HostNode* frozen = Make("Frozen");
    Scene::Get().SetHidden(hidden, true);
    Scene::Get().SetFrozen(frozen, true);
    Scene::Get().SetNamedSet("All three", {shown, hidden, frozen});
    // The ids are cast to one type because a braced list in a range-for must deduce a single
    // element type.
    for (UINT command : {static_cast<UINT>(IDM_EDIT_SELECT_ALL), static_cast<UINT>(IDM_SELECTION_SET_FIRST)}) {
        // Without this, the second command could pass on the selection the first one left.
        Scene::Get().ClearSelection();
        Command(command);
        EXPECT_EQ(Scene::Get().Selection(), std::vector<HostNode*>{shown}) << command;
    }
}
