// quillo_bench: times the plug-in's part of building and arranging diagrams of generated
// scenes (the host's node creation happens first and is not timed), zoom and pan steps,
// teardown, and the heap bytes per node window. Prints its figures; asserts nothing.
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "hostutil/DiagnosticsHooks.h"
#include "layout/Bounds.h"
#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"
#include "shell/Module.h"

#include "BenchSupport.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::HeapBytesInUse;
using bench::Now;

using hostcore::HostNode;
using hostcore::NodeKind;
using quillo::QuilloClient;


const char* const kNames[] = {"Box", "Sphere", "Cylinder", "Omni", "Camera", "Dummy", "Line", "Teapot"};
const NodeKind kKinds[] = {NodeKind::Geometry, NodeKind::Geometry, NodeKind::Geometry, NodeKind::Light,
                           NodeKind::Camera,   NodeKind::Helper,   NodeKind::Shape,    NodeKind::Geometry};

std::string NodeName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d", kNames[i % 8], i);
    return name;
}

// A typical scene: breadth-first, every node gets 3 to 8 children until count nodes exist.
void MakeBushyScene(int count) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    std::mt19937 random(12345);
    std::vector<HostNode*> frontier{scene.Root()};
    int made = 0;
    for (size_t next = 0; made < count && next < frontier.size(); ++next) {
        const int children = 3 + static_cast<int>(random() % 6);
        for (int c = 0; c < children && made < count; ++c, ++made)
            frontier.push_back(scene.CreateNode(kKinds[made % 8], NodeName(made), frontier[next]));
    }
}

void MakeChain(int count) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    HostNode* parent = nullptr;
    for (int i = 0; i < count; ++i) parent = scene.CreateNode(NodeKind::Geometry, NodeName(i), parent);
}

int TreeDepth() {
    int deepest = 0;
    std::vector<std::pair<HostNode*, int>> stack{{hostcore::Scene::Get().Root(), 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > deepest) deepest = depth;
        for (HostNode* child : node->Children()) stack.push_back({child, depth + 1});
    }
    return deepest;
}

// Makes one reference to its target, as a node window does, and nothing else.
class ProbeMaker : public ReferenceMaker {
public:
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumRefs() override { return target ? 1 : 0; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? target : nullptr; }
    void SetReference(int i, ReferenceTarget* t) override {
        if (i == 0) target = t;
    }
    ReferenceTarget* target = nullptr;
};

// The host's own bytes for what a node window asks of it: one 8-byte chunk and one
// reference per scene node, measured on nodes that carry neither yet.
struct HostCost {
    double bytesPerNode;
    double seconds;  // for all nodes
};

HostCost MeasureHostCost() {
    std::vector<HostNode*> nodes = hostcore::Scene::Get().PreOrder();
    std::unique_ptr<ProbeMaker[]> makers(new ProbeMaker[nodes.size()]);
    const long long before = HeapBytesInUse();
    const double start = Now();
    const quillo::NodeAppData stamp{1, 1};
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->AddAppDataChunkCopy(quillo::QUILLO_CLASS_ID, quillo::QUILLO_SUPER_CLASS_ID,
                                      quillo::NODE_APPDATA_SUB_ID, sizeof stamp, &stamp);
        makers[i].MakeRefByID(ForeverInterval(), 0, nodes[i]);
    }
    const double seconds = Now() - start;
    const long long after = HeapBytesInUse();
    for (size_t i = 0; i < nodes.size(); ++i) makers[i].DeleteAllRefs();
    return {static_cast<double>(after - before) / static_cast<double>(nodes.size()), seconds};
}

struct Bench {
    HWND frame = nullptr;

    std::unique_ptr<QuilloClient> OpenClient() {
        quillo::DrawQuilloMagic();
        auto client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->CreateClientWindow(frame, nullptr);
        return client;
    }

    static void MakeScene(int count, bool chain) {
        hostcore::Scene::Get().Reset();
        if (chain)
            MakeChain(count);
        else
            MakeBushyScene(count);
    }

    void Run(const char* label, int count, bool chain, bool transforms) {
        double t0 = Now();
        MakeScene(count, chain);
        const HostCost host = MeasureHostCost();
        MakeScene(count, chain);
        std::printf("%-22s (scenes made and the host measured in %.1f s)\n", label, Now() - t0);
        std::fflush(stdout);
        const int depth = TreeDepth();

        std::unique_ptr<QuilloClient> client = OpenClient();
        const long long heapBefore = HeapBytesInUse();
        t0 = Now();
        client->BuildFromScene();  // windows, label sizing, layout, scroll bars
        const double build = Now() - t0;
        const long long heapBuilt = HeapBytesInUse();
        const int windows = client->allNodes.Count();

        t0 = Now();
        client->ArrangeAll(false);
        const double arrange = Now() - t0;
        t0 = Now();
        client->SizeBoxes(nullptr);
        const double sizing = Now() - t0;
        t0 = Now();
        client->LayoutSubtree(client->allNodes[0], 0, 0);
        const double layout = Now() - t0;

        std::printf("%-22s nodes %8d depth %6d  build+arrange %7.1f ms, of which the host's chunk and reference "
                    "calls alone take %6.1f ms\n",
                    label, windows, depth, build * 1e3, host.seconds * 1e3);
        std::printf("%-22s arrange again %6.1f ms = label sizing %6.1f + layout %5.1f + extents, repaint and bars\n",
                    "", arrange * 1e3, sizing * 1e3, layout * 1e3);

        if (transforms) {
            const int steps = 20;
            t0 = Now();
            for (int i = 0; i < steps; ++i) client->ZoomAbout(i % 2 ? 1.0f / 1.02f : 1.02f, 200, 150);
            const double zoom = (Now() - t0) / steps;
            t0 = Now();
            for (int i = 0; i < steps; ++i) client->PanBy(i % 2 ? -7 : 7, 3, true);
            const double pan = (Now() - t0) / steps;
            t0 = Now();
            client->ZoomExtents(false);
            const double extents = Now() - t0;
            std::printf("%-22s ZoomAbout %6.2f ms/step  PanBy %6.2f ms/step  ZoomExtents %6.2f ms\n", "", zoom * 1e3,
                        pan * 1e3, extents * 1e3);
        }

        t0 = Now();
        client.reset();
        const double teardown = Now() - t0;
        const long long heapAfter = HeapBytesInUse();
        const double perWindow = static_cast<double>(heapBuilt - heapBefore) / windows;
        const double released = static_cast<double>(heapBuilt - heapAfter) / windows;
        std::printf("%-22s teardown %7.1f ms  heap per node window %6.1f B: plug-in %6.1f B + host %6.1f B "
                    "(chunk and reference); %6.1f B released with the view\n",
                    "", teardown * 1e3, perWindow, perWindow - host.bytesPerNode, host.bytesPerNode, released);
        std::fflush(stdout);
    }
};

LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

}  // namespace

const char* const kCases[] = {"10k", "100k", "1m", "chain"};

bool Wanted(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// Each case runs in a process of its own: the heap figures then start from a fresh heap,
// and walking a heap that earlier cases have churned is very slow under Wine.
int RunEachCaseAlone() {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    for (const char* name : kCases) {
        std::string command = std::string("\"") + self + "\" " + name;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(self, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
            std::printf("could not start the case %s\n", name);
            return 1;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return 0;
}

// quillo_bench runs every case; quillo_bench 10k 100k 1m chain runs those named.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("sizeof(NodeWindow) = %u bytes\n", static_cast<unsigned>(sizeof(quillo::NodeWindow)));
        std::fflush(stdout);
        return RunEachCaseAlone();
    }
    quillo::SetModuleInstance(GetModuleHandleA(nullptr));
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QuilloBenchFrame";
    RegisterClassA(&wc);
    // The host application sends DebugPrint to its log; here the traces are dropped. Set
    // QUILLO_BENCH_TRACES to leave them on the system's debug channel instead.
    if (!std::getenv("QUILLO_BENCH_TRACES")) SetDebugPrintSink([](const char*, void*) {}, nullptr);
    Bench bench;
    bench.frame = CreateWindowExA(0, wc.lpszClassName, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 820, 640,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    // Host-side creation is not timed; its undo records would only cost memory here.
    hostcore::Scene::Get().SetUndoRecording(false);
    if (Wanted(argc, argv, "10k")) bench.Run("typical 10,000", 10000, false, false);
    if (Wanted(argc, argv, "100k")) bench.Run("typical 100,000", 100000, false, true);
    if (Wanted(argc, argv, "1m")) bench.Run("typical 1,000,000", 1000000, false, false);
    if (Wanted(argc, argv, "chain")) bench.Run("chain 100,000", 100000, true, true);
    hostcore::Scene::Get().Reset();
    DestroyWindow(bench.frame);
    return 0;
}
