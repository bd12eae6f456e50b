// quillo_picture_bench: what the overview and the exported pictures cost, on the view as
// the plug-in makes it (frame, toolbar, client, overview) over a generated scene.
//
//   quillo_picture_bench [NODES]        (default: 1000000 and 100000, each in a process of its own)
//
// For each scene it times an edit (a node's colour changed, and a node hidden and shown
// again, each followed by the view's repaint) with the overview hidden and shown, the
// overview's picture drawn anew, how often the overview drew its picture while edits came
// without pause for three seconds and the share of that time it took, and the whole
// diagram exported as SVG and as PNG. Prints its figures; asserts nothing.
#include "BenchSupport.h"
#include "hostcore/Scene.h"
#include "shell/OverviewWindow.h"
#include "shell/PictureExport.h"
#include "shell/QuilloView.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench::Now;
using hostcore::NodeKind;
using hostcore::Scene;

const NodeKind kKinds[8] = {NodeKind::Geometry, NodeKind::Geometry, NodeKind::Light,  NodeKind::Camera,
                            NodeKind::Helper,   NodeKind::Shape,    NodeKind::Geometry, NodeKind::Geometry};

// Every message but the timers': an edit's own work and its repaint.
void PumpAllButTimers() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
           PeekMessageA(&m, nullptr, WM_TIMER + 1, 0xFFFFFFFF, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void PumpAll() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

struct EditFigures {
    double colour = 0, hide = 0;
};

// Milliseconds per edit, the repaint included, over rounds of each kind.
EditFigures TimeEdits(int rounds) {
    Scene& scene = Scene::Get();
    const auto& order = scene.PreOrder();
    EditFigures f;
    double t = Now();
    for (int i = 0; i < rounds; ++i) {
        scene.SetWireColor(order[1 + (i * 7919) % (order.size() - 1)], RGB(i % 255, 40, 200));
        PumpAllButTimers();
    }
    f.colour = (Now() - t) * 1000 / rounds;
    t = Now();
    for (int i = 0; i < rounds; ++i) {
        hostcore::HostNode* n = order[1 + (i * 104729) % (order.size() - 1)];
        scene.SetHidden(n, true);
        PumpAllButTimers();
        scene.SetHidden(n, false);
        PumpAllButTimers();
    }
    f.hide = (Now() - t) * 1000 / (2.0 * rounds);
    return f;
}

void RunCase(int nodes) {
    char name[32];
    bench::MakeBushyScene(nodes, 7, kKinds, [&name](int i) {
        std::snprintf(name, sizeof name, "Node%07d", i);
        return std::string(name);
    });
    quillo::QuilloView view(GetCOREInterface());
    double t = Now();
    view.Show();
    view.BuildDiagram();
    PumpAll();
    std::printf("%d nodes: view shown and built in %.2f s\n", nodes, Now() - t);

    // A first round warms what the first edits after the build make; then hidden, shown,
    // hidden again.
    const int rounds = 40;
    TimeEdits(rounds);
    const EditFigures hidden = TimeEdits(rounds);
    view.ShowOverview(true);
    PumpAll();
    quillo::OverviewWindow& overview = *view.Overview();
    const EditFigures shown = TimeEdits(rounds);
    view.ShowOverview(false);
    PumpAll();
    const EditFigures hiddenAgain = TimeEdits(rounds);
    view.ShowOverview(true);
    PumpAll();
    std::printf("  edit with the overview hidden: colour %.2f ms, hide %.2f ms\n", hidden.colour, hidden.hide);
    std::printf("  edit with the overview shown:  colour %.2f ms, hide %.2f ms\n", shown.colour, shown.hide);
    std::printf("  hidden again:                  colour %.2f ms, hide %.2f ms\n", hiddenAgain.colour,
                hiddenAgain.hide);

    t = Now();
    const int before = overview.PictureCount();
    Scene::Get().SetWireColor(Scene::Get().PreOrder()[1], RGB(1, 2, 3));
    PumpAllButTimers();
    overview.Refresh(true);
    std::printf("  overview picture drawn anew: %.1f ms (%d picture)\n", (Now() - t) * 1000,
                overview.PictureCount() - before);

    // Edits without pause, every message pumped: the timer draws when its throttle lets it.
    Scene& scene = Scene::Get();
    const auto& order = scene.PreOrder();
    const int pictures = overview.PictureCount();
    int edits = 0;
    double inPictures = 0;
    const double start = Now();
    while (Now() - start < 3.0) {
        scene.SetWireColor(order[1 + (edits * 7919) % (order.size() - 1)], RGB(edits % 255, 90, 20));
        ++edits;
        PumpAllButTimers();
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            const double p = Now();
            DispatchMessageA(&m);
            inPictures += Now() - p;
        }
    }
    const double elapsed = Now() - start;
    std::printf("  3 s of edits (%d): %d overview pictures, %.1f per second, %.0f%% of the time\n", edits,
                overview.PictureCount() - pictures, (overview.PictureCount() - pictures) / elapsed,
                100 * inPictures / elapsed);

    for (const char* file : {"picture-bench.svg", "picture-bench.png"}) {
        t = Now();
        const quillo::ExportOutcome outcome = quillo::ExportPicture(view, file);
        const double seconds = Now() - t;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExA(file, GetFileExInfoStandard, &data);
        std::printf("  export %s: %.2f s, %.0f KB%s%s\n", file, seconds,
                    (static_cast<double>(data.nFileSizeHigh) * 4294967296.0 + data.nFileSizeLow) / 1024.0,
                    outcome.written ? "" : ", failed: ", outcome.error.c_str());
        DeleteFileA(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        RunCase(std::atoi(argv[1]));
        return 0;
    }
    for (const char* nodes : {"100000", "1000000"}) bench::RunAlone(nodes);
    return 0;
}
