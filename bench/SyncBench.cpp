// sync_bench: what following the scene costs. For generated scenes it times, with the
// diagram view open and again with no view, loading the scene as the host's scene files
// do and a new scene after it, then (loaded again) deleting a selection of nodes in one
// command and undoing that; with the view open each figure includes the deferred work the
// client window does next. Prints its figures and the ratios; asserts nothing.
//
//   sync_bench [NODES [DELETED [ROUNDS]]]      (defaults: 100000, 10000, 3)
//   sync_bench --gltf FILE [DELETED [ROUNDS]]  (the scene of a glTF file instead)
//   sync_bench --tenth FILE [PROFILE]          with the view open, once: every tenth node in
//                                              pre-order deleted (as scenehost_bench picks
//                                              them) and the deletion undone; with PROFILE,
//                                              sampled (bench/SamplingProfiler.h) by step for
//                                              bench/profile_report.py
#include "BenchSupport.h"
#include "FileAccess.h"
#include "GltfImport.h"
#include "Limits.h"
#include "SceneTransfer.h"
#include "base/Module.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "hostutil/DiagnosticsHooks.h"
#include "interaction/ClientMessages.h"
#include "layout/TreeLayout.h"
#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"
#include "sync/SceneSync.h"

#include "BenchSupport.h"
#include "SamplingProfiler.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;
using hostcore::UndoManager;

using bench::Now;

const NodeKind kKinds[] = {NodeKind::Geometry, NodeKind::Geometry, NodeKind::Light, NodeKind::Camera,
                           NodeKind::Helper,   NodeKind::Shape,    NodeKind::Geometry};

scenefiles::NodeDesc Described(int i, int parent) {
    scenefiles::NodeDesc d;
    d.kind = kKinds[i % 7];
    char name[32];
    std::snprintf(name, sizeof name, "Node%06d", i);
    d.name = name;
    d.parent = parent;
    d.colour = RGB(i % 255, (i / 7) % 255, 90);
    return d;
}

// Every node gets 3 to 8 children, breadth first, until count nodes exist.
scenefiles::SceneDesc BushyScene(int count) {
    scenefiles::SceneDesc scene;
    std::mt19937 random(12345);
    std::vector<int> frontier{-1};
    for (size_t next = 0; static_cast<int>(scene.nodes.size()) < count && next < frontier.size(); ++next) {
        const int children = 3 + static_cast<int>(random() % 6);
        for (int c = 0; c < children && static_cast<int>(scene.nodes.size()) < count; ++c) {
            const int i = static_cast<int>(scene.nodes.size());
            scene.nodes.push_back(Described(i, frontier[next]));
            frontier.push_back(i);
        }
    }
    return scene;
}

// Every node a child of the root, as scenes imported from some formats are.
scenefiles::SceneDesc FlatScene(int count) {
    scenefiles::SceneDesc scene;
    for (int i = 0; i < count; ++i) scene.nodes.push_back(Described(i, -1));
    return scene;
}

// Which nodes a selection takes: every k-th node in pre-order, or only leaves.
enum class Pick { Spread, Leaves };

std::vector<HostNode*> Selection(int count, Pick pick) {
    std::vector<HostNode*> candidates;
    for (HostNode* n : Scene::Get().PreOrder())
        if (n != Scene::Get().Root() && (pick == Pick::Spread || n->Children().empty())) candidates.push_back(n);
    std::vector<HostNode*> chosen;
    const size_t step = candidates.size() / static_cast<size_t>(count > 0 ? count : 1);
    for (size_t i = 0; i < candidates.size() && static_cast<int>(chosen.size()) < count; i += step ? step : 1)
        chosen.push_back(candidates[i]);
    return chosen;
}

// The diagram view: a frame, the client with its window, its message and scene handlers.
class OpenView {
public:
    OpenView() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SyncBenchFrame";
        RegisterClassA(&wc);
        frame_ = CreateWindowExA(0, wc.lpszClassName, "sync bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        quillo::DrawQuilloMagic();
        client_ = std::make_unique<quillo::QuilloClient>(nullptr, GetCOREInterface());
        client_->SetHandlers(&messages_, &sync_);
        client_->CreateClientWindow(frame_, nullptr);
        client_->BuildFromScene();
        quillo::TreeLayout(*client_).ArrangeAll(false);
        Pump();
    }
    ~OpenView() {
        client_.reset();
        DestroyWindow(frame_);
    }
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    int Windows() const { return client_->AllNodes().Count(); }

private:
    HWND frame_ = nullptr;
    quillo::SceneSync sync_;
    quillo::ClientMessages messages_{&sync_};
    std::unique_ptr<quillo::QuilloClient> client_;
};

struct Figures {
    double load = 0, fresh = 0, remove = 0, undo = 0;
    int windows = 0;
};

double Timed(const std::function<void()>& step, bool withView) {
    const double t0 = Now();
    step();
    if (withView) OpenView::Pump();
    return Now() - t0;
}

Figures Measure(const scenefiles::SceneDesc& desc, int deleted, Pick pick, bool withView) {
    Figures f;
    Scene::Get().Reset();
    UndoManager::Get().Clear();
    std::unique_ptr<OpenView> view;
    if (withView) view = std::make_unique<OpenView>();
    f.load = Timed([&] { scenefiles::BuildScene(desc); }, withView);
    if (view) f.windows = view->Windows();
    f.fresh = Timed([] { Scene::Get().Reset(); }, withView);
    scenefiles::BuildScene(desc);
    if (withView) OpenView::Pump();
    const std::vector<HostNode*> chosen = Selection(deleted, pick);
    Scene::Get().Select(chosen, true);
    if (withView) OpenView::Pump();
    f.remove = Timed(
        [&] {
            // As the host's Delete command does: every selected node, in one entry.
            theHold.Begin();
            for (HostNode* n : Scene::Get().Selection()) Scene::Get().DeleteNode(n);
            theHold.Accept("Delete");
        },
        withView);
    f.undo = Timed([] { UndoManager::Get().Undo(); }, withView);
    return f;
}

// The smallest of each figure over the rounds: the machine may be busy with other work.
Figures Best(const scenefiles::SceneDesc& desc, int deleted, Pick pick, bool withView, int rounds) {
    Figures best = Measure(desc, deleted, pick, withView);
    for (int i = 1; i < rounds; ++i) {
        const Figures f = Measure(desc, deleted, pick, withView);
        best.load = std::min(best.load, f.load);
        best.fresh = std::min(best.fresh, f.fresh);
        best.remove = std::min(best.remove, f.remove);
        best.undo = std::min(best.undo, f.undo);
    }
    return best;
}

void Report(const char* name, const scenefiles::SceneDesc& desc, int deleted, Pick pick, int rounds) {
    const Figures open = Best(desc, deleted, pick, true, rounds);
    const Figures closed = Best(desc, deleted, pick, false, rounds);
    auto line = [](const char* what, double withView, double without) {
        std::printf("    %-34s %9.1f ms with the view, %9.1f ms without: %5.2fx\n", what, withView * 1e3,
                    without * 1e3, without > 0 ? withView / without : 0.0);
    };
    std::printf("%s: %zu nodes (%d boxes), %d deleted (%s), best of %d\n", name, desc.nodes.size(), open.windows,
                deleted, pick == Pick::Leaves ? "leaves" : "every k-th node in pre-order", rounds);
    line("load", open.load, closed.load);
    line("new after it", open.fresh, closed.fresh);
    line("delete the selection in one command", open.remove, closed.remove);
    line("undo that", open.undo, closed.undo);
    std::fflush(stdout);
}

}  // namespace

// The scene of a glTF file, such as bench/gen_gltf_scene.py writes.
scenefiles::SceneDesc SceneOfFile(const char* path) {
    try {
        return scenefiles::ImportGltfJson(scenefiles::ReadWholeFile(path, scenefiles::kMaxFileBytes));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sync_bench: %s: %s\n", path, e.what());
        std::exit(2);
    }
}

int RunFile(int argc, char** argv) {
    const int deleted = argc > 3 ? std::atoi(argv[3]) : 10000;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    const scenefiles::SceneDesc scene = SceneOfFile(argv[2]);
    Report(argv[2], scene, deleted, Pick::Leaves, rounds);
    Report(argv[2], scene, deleted, Pick::Spread, rounds);
    return 0;
}

// Every tenth node in pre-order, as the host benchmark picks them: nodes with children among
// them, whose children all move to the root.
int RunTenth(int argc, char** argv) {
    const scenefiles::SceneDesc desc = SceneOfFile(argv[2]);
    bench::SamplingProfiler profiler;
    const bool profiling = argc > 3;
    Scene::Get().Reset();
    UndoManager::Get().Clear();
    OpenView view;
    scenefiles::BuildScene(desc);
    OpenView::Pump();
    std::vector<HostNode*> picked;
    size_t index = 0;
    for (HostNode* n : Scene::Get().PreOrder())
        if (n != Scene::Get().Root() && index++ % 10 == 5) picked.push_back(n);
    Scene::Get().Select(picked, true);
    OpenView::Pump();
    if (profiling) profiler.Start();
    profiler.SetPhase("delete");
    const double remove = Timed(
        [&] {
            theHold.Begin();
            for (HostNode* n : picked) Scene::Get().DeleteNode(n);
            theHold.Accept("Delete");
        },
        true);
    profiler.SetPhase("undo");
    const double undo = Timed([] { UndoManager::Get().Undo(); }, true);
    profiler.SetPhase(nullptr);
    if (profiling) {
        profiler.Stop();
        profiler.Write(argv[3]);
    }
    std::printf("%s: %zu nodes (%d boxes), %zu deleted (every tenth in pre-order), view open: delete %.3f s, "
                "undo %.3f s\n",
                argv[2], desc.nodes.size(), view.Windows(), picked.size(), remove, undo);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--tenth") {
        quillo::SetModuleInstance(GetModuleHandleA(nullptr));
        DiscardDebugPrints();
        return RunTenth(argc, argv);
    }
    if (argc > 2 && std::string(argv[1]) == "--gltf") {
        quillo::SetModuleInstance(GetModuleHandleA(nullptr));
        DiscardDebugPrints();
        return RunFile(argc, argv);
    }
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int deleted = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    quillo::SetModuleInstance(GetModuleHandleA(nullptr));
    // Traces go nowhere, as in a host without a log.
    DiscardDebugPrints();
    // A first round of the full size grows the heaps and pools and warms the font cache, so
    // that neither side pays for that; its figures are not shown.
    const scenefiles::SceneDesc bushy = BushyScene(nodes);
    Measure(bushy, deleted, Pick::Leaves, true);
    Measure(bushy, deleted, Pick::Leaves, false);
    Report("bushy", bushy, deleted, Pick::Leaves, rounds);
    const scenefiles::SceneDesc flat = FlatScene(nodes);
    Report("flat", flat, deleted, Pick::Spread, rounds);
    // Deleting nodes with children moves every child to the root, each re-arranging the
    // root's tree (linkArrange "Parent"): one layout owed for the whole burst.
    Report("bushy", bushy, deleted, Pick::Spread, rounds);
    return 0;
}
