// quillo_selection_bench: times the diagram's selection operations on generated scenes of
// up to a million nodes (select all, invert both ways, a region over the whole diagram,
// select by type, clear, a single-box click), with AutoSync off and on, and counts the
// repaint requests each makes. Prints its figures; asserts nothing.
//
//   quillo_selection_bench [NODES...]     (default: 10000 100000 1000000)
#include "BenchSupport.h"
#include "base/Module.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "hostutil/DiagnosticsHooks.h"
#include "layout/TreeLayout.h"
#include "layout/ViewTransform.h"
#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"
#include "selection/DiagramSelection.h"
#include "selection/DisplayFilter.h"
#include "sync/SceneSync.h"

#include "BenchSupport.h"

#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using hostcore::HostNode;
using hostcore::NodeKind;
using quillo::DiagramSelection;
using quillo::QuilloClient;

using bench::Now;

// Breadth-first, 3 to 8 children each, mostly geometry with some of every other kind.
void MakeScene(int count) {
    const NodeKind kinds[] = {NodeKind::Geometry, NodeKind::Geometry, NodeKind::Light,  NodeKind::Geometry,
                              NodeKind::Camera,   NodeKind::Helper,   NodeKind::Shape,  NodeKind::SpaceWarp};
    hostcore::Scene::Get().Reset();
    bench::MakeBushyScene(count, 4242, kinds, [](int i) { return "N" + std::to_string(i); });
}

// What the scene synchronisation does with the host's selection notifications.

struct Figure {
    double ms;
    long long repaints;
};

// The best of three runs, each after its own set-up: the machine's other work only ever
// adds time.
Figure Time(const std::function<void()>& setUp, const std::function<void()>& operation) {
    Figure best{1e30, 0};
    for (int run = 0; run < 3; ++run) {
        setUp();
        const long long repaints = quillo::RepaintCalls();
        const double start = Now();
        operation();
        const double ms = (Now() - start) * 1e3;
        if (ms < best.ms) best = {ms, quillo::RepaintCalls() - repaints};
    }
    return best;
}

void Print(const char* what, const Figure& f, const QuilloClient& client) {
    std::printf("  %-44s %9.2f ms  %lld repaint request%s, %d selected\n", what, f.ms, f.repaints,
                f.repaints == 1 ? "" : "s", client.Selection().Count());
    std::fflush(stdout);
}

void Run(HWND frame, int count, bool autoSync) {
    double t0 = Now();
    MakeScene(count);
    quillo::DrawQuilloMagic();
    quillo::SceneSync mirror;
    auto client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
    client->SetHandlers(nullptr, &mirror);
    client->CreateClientWindow(frame, nullptr);
    client->BuildFromScene();
    quillo::TreeLayout(*client).ArrangeAll(false);
    quillo::ViewTransform(*client).ZoomExtents(false);
    client->autoSync = autoSync;
    std::printf("%d boxes, AutoSync %s (scene and diagram made in %.1f s)\n", client->AllNodes().Count(),
                autoSync ? "on" : "off", Now() - t0);

    DiagramSelection selection(*client);
    quillo::DisplayFilter filter(*client);
    // Every box, wherever the layout put it.
    const RECT everything{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    // The host's notifications are followed as they come; their merged repaint is made
    // when the window gets its message, here before each measurement.
    auto settle = [&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        ValidateRect(client->ClientWindow(), nullptr);
    };
    auto none = [&] {
        selection.ClearSelection(true);
        hostcore::Scene::Get().ClearSelection();
        settle();
    };
    auto all = [&] {
        none();
        selection.SelectAll();
        settle();
    };
    Print("SelectAll (none selected)", Time(none, [&] { selection.SelectAll(); }), *client);
    Print("InvertSelection (all selected)", Time(all, [&] { selection.InvertSelection(1); }), *client);
    Print("InvertSelection (none selected)", Time(none, [&] { selection.InvertSelection(1); }), *client);
    Print("ClearSelection (all selected)", Time(all, [&] { selection.ClearSelection(true); }), *client);
    Print("SelectRegion over the whole diagram", Time(none, [&] { selection.SelectRegion(everything); }), *client);
    Print("SelectByType geometry", Time(none, [&] { filter.SelectByType(GEOMOBJECT_CLASS_ID, 1); }), *client);
    Print("SelectNone (all selected)", Time(all, [&] { selection.SelectNone(true); }), *client);
    Print("DeselectRegion over the whole diagram", Time(all, [&] { selection.DeselectRegion(everything); }), *client);

    // A click on an unselected box: the selection becomes that box.
    const int clicks = 200;
    std::mt19937 random(99);
    const quillo::NodeList& boxes = client->AllNodes();
    Figure click = Time([&] { none(); selection.AddToSelection(boxes[1], autoSync); }, [&] {
        for (int i = 0; i < clicks; ++i) {
            selection.SelectNone(true);
            selection.AddToSelection(boxes[1 + static_cast<int>(random() % (boxes.Count() - 1))], autoSync);
        }
    });
    click.ms /= clicks;
    click.repaints /= clicks;
    Print("a single-box click (each, of 200)", click, *client);

    if (autoSync) {
        // The host's own selection changes, each node notified and followed by the diagram.
        NodeTab nodes;
        for (int i = 1; i < boxes.Count(); ++i) nodes.Append(boxes[i]->node);
        Interface* host = GetCOREInterface();
        Print("the host selects every node", Time(none, [&] { host->SelectNodes(&nodes, 1, 1); settle(); }), *client);
        auto hostAll = [&] {
            none();
            host->SelectNodes(&nodes, 1, 1);
            settle();
        };
        Print("the host clears its selection", Time(hostAll, [&] { host->ClearNodeSelection(1); settle(); }), *client);
    }

    const double start = Now();
    client.reset();
    std::printf("  (view closed in %.0f ms)\n", (Now() - start) * 1e3);
}

// Each case runs in a process of its own, so that no case runs on a heap an earlier one
// has churned (which slows everything under Wine).
int RunEachCaseAlone(const std::vector<std::string>& sizes) {
    for (const std::string& size : sizes)
        for (const char* mode : {"off", "on"})
            if (!bench::RunAlone("--case " + size + " " + mode)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "--case") != 0) {
        std::vector<std::string> sizes(argv + 1, argv + argc);
        if (sizes.empty()) sizes = {"10000", "100000", "1000000"};
        return RunEachCaseAlone(sizes);
    }
    quillo::SetModuleInstance(GetModuleHandleA(nullptr));
    SetDebugPrintSink([](const char*, void*) {}, nullptr);
    HWND frame = bench::MakeFrame("QuilloSelectionBenchFrame", 1600, 1000);
    // Host-side creation and selection are not undoable; records would only cost memory.
    hostcore::Scene::Get().SetUndoRecording(false);
    Run(frame, std::atoi(argv[2]), std::strcmp(argv[3], "on") == 0);
    hostcore::Scene::Get().Reset();
    DestroyWindow(frame);
    return 0;
}
