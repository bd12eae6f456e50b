// quillo_bench: times the plug-in's part of building and arranging diagrams (the host's
// node creation happens first and is not timed), painting a 1600 × 1000 client through
// the client window's own paint handler (the first paint after the build and repaints, at
// the default scale and at the zoom-extents scale), the hit test and cursor choice of a
// pointer move, wheel notches and pan steps (each with the repaint that follows it), zoom
// extents, teardown, and the heap bytes per node window. Prints its figures; asserts nothing.
//
//   quillo_bench [--json]                 the generated cases, each in a process of its own
//   quillo_bench [--json] 10k 100k 1m chain   those generated cases
//   quillo_bench [--json] --tree FILE     a tree file: first line n, then one line per node
//                                         "parent_index label", node 0 the root (parent -1),
//                                         parents before children
//   --profile FILE (with one case)        samples the main thread (bench/SamplingProfiler.h)
//                                         by phase: build, arrange, paint, extents_paint, zoom,
//                                         pan, find, walk
#include "BenchSupport.h"
#include "SamplingProfiler.h"
#include "base/Module.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "hostutil/DiagnosticsHooks.h"
#include "find/FindSession.h"
#include "interaction/ClientMessages.h"
#include "interaction/KeyboardWalk.h"
#include "layout/TreeLayout.h"
#include "layout/ViewTransform.h"
#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::HeapBytesInUse;
using bench::Now;

using hostcore::HostNode;
using hostcore::NodeKind;
using quillo::QuilloClient;
using quillo::TreeLayout;
using quillo::ViewTransform;

constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;
constexpr int kRepaints = 10;
constexpr int kPointerMoves = 2000;
constexpr int kNotches = 10;
// Typed a key at a time: its first letter is in five of the eight names, the rest narrow.
constexpr const char* kFindQuery = "er01";
// Steps that move the view cost a pan or zoom of every box with its repaint: few of them.
constexpr int kWalkCycleSteps = 40;
constexpr int kWalkRowSteps = 400;


// ---------------------------------------------------------------- scenes

const char* const kNames[] = {"Box", "Sphere", "Cylinder", "Omni", "Camera", "Dummy", "Line", "Teapot"};
// Paired entry by entry with kNames: index 3 is an Omni and a Light, index 6 a Line and a Shape.
// Keep the two arrays in step when changing either.
const NodeKind kKinds[] = {NodeKind::Geometry, NodeKind::Geometry, NodeKind::Geometry, NodeKind::Light,
                           NodeKind::Camera,   NodeKind::Helper,   NodeKind::Shape,    NodeKind::Geometry};

// The name cycles through kNames and the number is padded to at least five digits: 11 gives
// "Omni00011" (11 % 8 = 3), while 123456 keeps all six digits as "Box123456". i must not be
// negative, since the remainder is used as an index. The longest name, "Cylinder" with ten digits,
// fits the buffer.
std::string NodeName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d", kNames[i % 8], i);
    return name;
}

void MakeBushyScene(int count) { bench::MakeBushyScene(count, 12345, kKinds, NodeName); }

// Each node made becomes the parent of the next, so the tree never branches and its depth grows
// with count. That stresses work that depends on depth, where the bushy scene stresses breadth.
void MakeChain(int count) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    HostNode* parent = nullptr;
    for (int i = 0; i < count; ++i) parent = scene.CreateNode(NodeKind::Geometry, NodeName(i), parent);
}

// Parallel arrays indexed by the node's number in the file. A parent is such a number too, and -1
// marks node 0.
struct TreeFile {
    std::vector<int> parents;
    std::vector<std::string> labels;
};

// Returns false with the reason in error, and the tree may then be partly filled. On success each
// parent index is smaller than its child's, which MakeSceneOfTree relies on.
bool ReadTree(const char* path, TreeFile& tree, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = std::string("cannot open ") + path;
        return false;
    }
    long long n = 0;
    // The upper bound is checked before the arrays are resized, so a wrong first line cannot ask
    // for an enormous allocation, and node numbers stay within an int.
    if (!(in >> n) || n < 1 || n > 50000000) {
        error = "the first line is not a node count";
        return false;
    }
    tree.parents.resize(static_cast<size_t>(n));
    tree.labels.resize(static_cast<size_t>(n));
    std::string line;
    // Extracting the count leaves the rest of its line in the stream. Without this read, node 0
    // would get that remainder instead of its own line.
    std::getline(in, line);
    for (long long i = 0; i < n; ++i) {
        if (!std::getline(in, line)) {
            error = "the file ends after " + std::to_string(i) + " of " + std::to_string(n) + " nodes";
            return false;
        }
        std::istringstream fields(line);
        long long parent = 0;
        // Three rules in one test. For node 3, parent 2 passes, 3 fails because it does not come
        // earlier, and -1 fails because only node 0 may have a negative parent. For node 0, a
        // parent of 0 fails the first test, and -2 gets through the first two but fails the last.
        if (!(fields >> parent) || parent >= i || (i == 0) != (parent < 0) || parent < -1) {
            error = "node " + std::to_string(i) + ": its parent must come before it (the root's is -1)";
            return false;
        }
        tree.parents[static_cast<size_t>(i)] = static_cast<int>(parent);
        // Skips the blanks before the label but keeps those inside it. A line with a parent and no
        // label is accepted, and the label stays empty.
        std::getline(fields >> std::ws, tree.labels[static_cast<size_t>(i)]);
    }
    return true;
}

// The kind a label's prefix suggests, so that the diagram shows the usual mix.
NodeKind KindOfLabel(const std::string& label) {
    static const struct {
        const char* prefix;
        NodeKind kind;
    } prefixes[] = {{"Camera", NodeKind::Camera}, {"Light", NodeKind::Light}, {"Spline", NodeKind::Shape},
                    {"Dummy", NodeKind::Helper},  {"Point", NodeKind::Helper}, {"Helper", NodeKind::Helper},
                    {"Group", NodeKind::Helper},  {"Bone", NodeKind::Helper}, {"Biped", NodeKind::Helper}};
    // The match is case-sensitive and anchored at the start: "Light01" is a light, "light01" and
    // "KeyLight" fall through to geometry. No prefix in the table begins another, so the order of
    // entries does not affect the result.
    for (const auto& p : prefixes)
        if (label.compare(0, std::strlen(p.prefix), p.prefix) == 0) return p.kind;
    return NodeKind::Geometry;
}

// Node 0 of the file is the scene's root.
void MakeSceneOfTree(const TreeFile& tree) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    // Maps file indices to host nodes. Parents come first in the file, so the entry for a parent
    // is already filled when its child is created.
    std::vector<HostNode*> made(tree.parents.size(), nullptr);
    // The existing root stands for node 0, so that node's label goes unused and a file of n nodes
    // creates n - 1.
    made[0] = scene.Root();
    for (size_t i = 1; i < tree.parents.size(); ++i)
        made[i] = scene.CreateNode(KindOfLabel(tree.labels[i]), tree.labels[i], made[tree.parents[i]]);
}

// Walks the tree with its own stack instead of recursion, because the chain case is 100,000 levels
// deep and would need as many nested calls. The root counts as depth 0, so a scene with nothing
// else gives 0.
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

// The host's own bytes and time for what a node window asks of it: one 8-byte chunk and
// one reference per scene node, measured on nodes that carry neither yet.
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
    if (std::getenv("B21_HOST")) {
        double a0 = Now();
        for (size_t i = 0; i < nodes.size(); ++i) { void* b = std::malloc(8); std::memcpy(b, &stamp, 8); std::free(b); }
        double a1 = Now();
        for (size_t i = 0; i < nodes.size(); ++i) (void)nodes[i]->GetAppDataChunk(quillo::QUILLO_CLASS_ID, quillo::QUILLO_SUPER_CLASS_ID, 0x999);
        double a2 = Now();
        for (size_t i = 0; i < nodes.size(); ++i) {
            void* block = std::malloc(sizeof stamp);
            std::memcpy(block, &stamp, sizeof stamp);
            nodes[i]->AddAppDataChunk(quillo::QUILLO_CLASS_ID, quillo::QUILLO_SUPER_CLASS_ID, quillo::NODE_APPDATA_SUB_ID,
                                      sizeof stamp, block);
        }
        double a3 = Now();
        for (size_t i = 0; i < nodes.size(); ++i) makers[i].MakeRefByID(ForeverInterval(), 0, nodes[i]);
        double a4 = Now();
        std::vector<char> touch(200u << 20);
        double a5 = Now();
        std::fprintf(stderr, "malloc/free %.1f, node read %.1f, chunks %.1f, refs %.1f, 200MB zeroed %.1f\n", (a1-a0)*1e3, (a2-a1)*1e3, (a3-a2)*1e3, (a4-a3)*1e3, (a5-a4)*1e3);
    } else
    for (size_t i = 0; i < nodes.size(); ++i) {
        void* block = std::malloc(sizeof stamp);
        std::memcpy(block, &stamp, sizeof stamp);
        nodes[i]->AddAppDataChunk(quillo::QUILLO_CLASS_ID, quillo::QUILLO_SUPER_CLASS_ID, quillo::NODE_APPDATA_SUB_ID,
                                  sizeof stamp, block);
        makers[i].MakeRefByID(ForeverInterval(), 0, nodes[i]);
    }
    const double seconds = Now() - start;
    const long long after = HeapBytesInUse();
    for (size_t i = 0; i < nodes.size(); ++i) makers[i].DeleteAllRefs();
    return {static_cast<double>(after - before) / static_cast<double>(nodes.size()), seconds};
}

// ---------------------------------------------------------------- figures

struct Figures {
    std::string name;
    int nodes = 0;
    int depth = 0;
    double buildArrangeMs = 0, buildMs = 0, hostMs = 0, arrangeAgainMs = 0, sizingMs = 0, layoutMs = 0;
    double paintMs = 0, repaintMs = 0, repaintMaxMs = 0, pointerMoveMs = 0;
    double extentsPaintMs = 0, extentsRepaintMs = 0, extentsRepaintMaxMs = 0, extentsPointerMoveMs = 0;
    // Each step with its repaint; the transform's share alone.
    double zoomStepMs = 0, panStepMs = 0, zoomExtentsMs = 0, zoomTransformMs = 0, panTransformMs = 0;
    double findOpenMs = -1, findSearchMs = -1, findKeystrokeMs = -1, findKeystrokeMaxMs = -1, findBytesPerNode = 0;
    double walkStepMs = -1, walkStepMaxMs = -1, walkMovingStepMs = -1;
    double teardownMs = 0;
    double bytesPerWindow = 0, hostBytesPerNode = 0, indexBytesPerWindow = 0, releasedPerWindow = 0;
};

void PrintJson(const Figures& f) {
    std::printf(
        "{\"case\": \"%s\", \"nodes\": %d, \"depth\": %d, \"build_arrange_ms\": %.1f, \"build_ms\": %.1f, "
        "\"host_calls_ms\": %.1f, "
        "\"arrange_again_ms\": %.1f, \"label_sizing_ms\": %.1f, \"layout_ms\": %.1f, "
        "\"paint_ms\": %.2f, \"repaint_ms\": %.3f, \"repaint_max_ms\": %.3f, \"pointer_move_ms\": %.4f, "
        "\"extents_paint_ms\": %.2f, \"extents_repaint_ms\": %.3f, \"extents_repaint_max_ms\": %.3f, "
        "\"extents_pointer_move_ms\": %.4f, \"zoom_step_ms\": %.2f, \"pan_step_ms\": %.2f, \"zoom_extents_ms\": %.2f, "
        "\"zoom_transform_ms\": %.2f, \"pan_transform_ms\": %.2f, "
        "\"find_open_ms\": %.1f, \"find_search_ms\": %.2f, \"find_keystroke_ms\": %.2f, \"find_keystroke_max_ms\": %.2f, "
        "\"find_bytes_per_node\": %.1f, \"walk_step_ms\": %.4f, \"walk_step_max_ms\": %.4f, "
        "\"walk_step_moving_view_ms\": %.2f, "
        "\"teardown_ms\": %.1f, \"bytes_per_window\": %.1f, \"host_bytes_per_node\": %.1f, "
        "\"index_bytes_per_window\": %.1f, \"released_bytes_per_window\": %.1f}\n",
        f.name.c_str(), f.nodes, f.depth, f.buildArrangeMs, f.buildMs, f.hostMs, f.arrangeAgainMs, f.sizingMs, f.layoutMs,
        f.paintMs, f.repaintMs, f.repaintMaxMs, f.pointerMoveMs, f.extentsPaintMs, f.extentsRepaintMs,
        f.extentsRepaintMaxMs, f.extentsPointerMoveMs, f.zoomStepMs, f.panStepMs, f.zoomExtentsMs, f.zoomTransformMs,
        f.panTransformMs, f.findOpenMs, f.findSearchMs, f.findKeystrokeMs, f.findKeystrokeMaxMs, f.findBytesPerNode,
        f.walkStepMs, f.walkStepMaxMs, f.walkMovingStepMs, f.teardownMs,
        f.bytesPerWindow, f.hostBytesPerNode, f.indexBytesPerWindow, f.releasedPerWindow);
}

void PrintText(const Figures& f) {
    const char* n = f.name.c_str();
    std::printf("%-22s nodes %8d depth %6d  build+arrange %7.1f ms: build %6.1f ms, of which the host's chunk and "
                "reference calls alone take %6.1f ms\n",
                n, f.nodes, f.depth, f.buildArrangeMs, f.buildMs, f.hostMs);
    std::printf("%-22s arrange again %6.1f ms = label sizing %6.1f + layout %5.1f + extents, repaint and bars\n", "",
                f.arrangeAgainMs, f.sizingMs, f.layoutMs);
    std::printf("%-22s %dx%d default scale: first paint %7.2f ms, repaint %6.3f ms (max %6.3f), pointer move "
                "%6.4f ms\n",
                "", kClientWidth, kClientHeight, f.paintMs, f.repaintMs, f.repaintMaxMs, f.pointerMoveMs);
    std::printf("%-22s %dx%d zoom extents: first paint %7.2f ms, repaint %6.3f ms (max %6.3f), pointer move "
                "%6.4f ms\n",
                "", kClientWidth, kClientHeight, f.extentsPaintMs, f.extentsRepaintMs, f.extentsRepaintMaxMs,
                f.extentsPointerMoveMs);
    std::printf("%-22s with the repaint: wheel notch %6.2f ms/step (the zoom alone %6.2f), pan %6.2f ms/step "
                "(alone %6.2f), zoom extents %6.2f ms\n",
                "", f.zoomStepMs, f.zoomTransformMs, f.panStepMs, f.panTransformMs, f.zoomExtentsMs);
    if (f.findKeystrokeMs >= 0)
        std::printf("%-22s find: bar opened (the labels' copy made) %7.1f ms, a keystroke of \"%s\" with its "
                    "repaint %6.2f ms (max %6.2f; the search alone %6.2f ms), the copy %5.1f B a node beside the "
                    "labels\n%-22s walk step "
                    "with its repaint %6.4f ms (max %6.4f), one that pans or zooms to the box %6.2f ms\n",
                    "", f.findOpenMs, kFindQuery, f.findKeystrokeMs, f.findKeystrokeMaxMs, f.findSearchMs,
                    f.findBytesPerNode, "",
                    f.walkStepMs, f.walkStepMaxMs, f.walkMovingStepMs);
    std::printf("%-22s teardown %7.1f ms  heap per node window %6.1f B: plug-in %6.1f B + host %6.1f B "
                "(chunk and reference); the painting's index %5.1f B more; %6.1f B released with the view\n",
                "", f.teardownMs, f.bytesPerWindow, f.bytesPerWindow - f.hostBytesPerNode, f.hostBytesPerNode,
                f.indexBytesPerWindow, f.releasedPerWindow);
}

// ---------------------------------------------------------------- the run

using bench::SetClientSize;

class Bench {
public:
    explicit Bench(bool json, const char* profile = nullptr) : json_(json), profilePath_(profile) {
        frame_ = bench::MakeFrame("QuilloBenchFrame", kClientWidth + 64, kClientHeight + 96);
    }
    ~Bench() { DestroyWindow(frame_); }

    // make builds the host's scene (twice: once to measure the host's share on it).
    template <class Make>
    void Run(const std::string& name, Make make) {
        Figures f;
        f.name = name;
        double t0 = Now();
        NewScene(make);
        const HostCost host = MeasureHostCost();
        NewScene(make);
        if (!json_) {
            std::printf("%-22s (scenes made and the host measured in %.1f s)\n", name.c_str(), Now() - t0);
            std::fflush(stdout);
        }
        f.hostMs = host.seconds * 1e3;
        f.hostBytesPerNode = host.bytesPerNode;
        f.depth = TreeDepth();

        std::unique_ptr<QuilloClient> client = OpenClient();
        if (profilePath_) profiler_.Start();
        const long long heapBefore = HeapBytesInUse();
        t0 = Now();
        Phase("build");
        client->BuildFromScene();  // windows
        f.buildMs = (Now() - t0) * 1e3;
        Phase("arrange");
        TreeLayout(*client).ArrangeAll(false);  // label sizing, layout, scroll bars
        f.buildArrangeMs = (Now() - t0) * 1e3;
        Phase(nullptr);
        const long long heapBuilt = HeapBytesInUse();
        f.nodes = client->AllNodes().Count();
        f.bytesPerWindow = static_cast<double>(heapBuilt - heapBefore) / f.nodes;

        HWND window = client->ClientWindow();
        Phase("paint");
        f.paintMs = PaintOnce(window, true);
        Phase(nullptr);
        f.indexBytesPerWindow = static_cast<double>(HeapBytesInUse() - heapBuilt) / f.nodes;
        Repaints(window, f.repaintMs, f.repaintMaxMs);
        f.pointerMoveMs = PointerMoves(*client);

        t0 = Now();
        TreeLayout(*client).ArrangeAll(false);
        f.arrangeAgainMs = (Now() - t0) * 1e3;
        t0 = Now();
        TreeLayout(*client).SizeBoxes(nullptr);
        f.sizingMs = (Now() - t0) * 1e3;
        t0 = Now();
        TreeLayout(*client).LayoutSubtree(client->AllNodes()[0], 0, 0);
        f.layoutMs = (Now() - t0) * 1e3;

        ViewTransform(*client).ZoomExtents(false);
        Phase("extents_paint");
        f.extentsPaintMs = PaintOnce(window, true);
        Phase(nullptr);
        Repaints(window, f.extentsRepaintMs, f.extentsRepaintMaxMs);
        f.extentsPointerMoveMs = PointerMoves(*client);

        ZoomAndPanSteps(*client, f);
        t0 = Now();
        ViewTransform(*client).ZoomExtents(false);
        UpdateWindow(window);
        f.zoomExtentsMs = (Now() - t0) * 1e3;

        FindAndWalk(*client, f);
        if (profilePath_) {
            profiler_.Stop();
            profiler_.Write(profilePath_);
        }

        const long long heapUsed = HeapBytesInUse();
        t0 = Now();
        client.reset();
        f.teardownMs = (Now() - t0) * 1e3;
        f.releasedPerWindow = static_cast<double>(heapUsed - HeapBytesInUse()) / f.nodes;
        if (json_)
            PrintJson(f);
        else
            PrintText(f);
        std::fflush(stdout);
    }

private:
    // Empties the scene first, since the make functions only add nodes. Run calls this only while
    // no client is open.
    template <class Make>
    static void NewScene(Make make) {
        hostcore::Scene::Get().Reset();
        make();
    }

    std::unique_ptr<QuilloClient> OpenClient() {
        quillo::DrawQuilloMagic();
        // Replacing the previous handler is possible here because the client that used it was
        // destroyed at the end of its Run. The new client gets a raw pointer, so this object must
        // outlive it.
        messages_ = std::make_unique<quillo::ClientMessages>();
        auto client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        // The second handler is null: no scene synchronisation is attached, so its work does not
        // enter the figures.
        client->SetHandlers(messages_.get(), nullptr);
        client->CreateClientWindow(frame_, nullptr);
        SetClientSize(client->ClientWindow(), kClientWidth, kClientHeight);
        // The paints measured are the ones asked for below.
        ValidateRect(client->ClientWindow(), nullptr);
        return client;
    }

    // The client window's whole area invalidated and painted by its own WM_PAINT.
    static double PaintOnce(HWND window, bool erase) {
        // UpdateWindow sends a paint message only if there is an invalid area, so this must come
        // first. It is done before the clock starts.
        InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
        const double t0 = Now();
        // Sends WM_PAINT straight to the window procedure and returns when it has been handled, so
        // the elapsed time is the paint itself with no wait in the message queue.
        UpdateWindow(window);
        return (Now() - t0) * 1e3;
    }

    // Paints without asking for a background erase, and reports the slowest paint beside the mean,
    // which hides outliers: nine paints of 2 ms and one of 12 ms give a mean of 3 and a worst of
    // 12.
    static void Repaints(HWND window, double& mean, double& worst) {
        double total = 0;
        worst = 0;
        for (int i = 0; i < kRepaints; ++i) {
            const double ms = PaintOnce(window, false);
            total += ms;
            if (ms > worst) worst = ms;
        }
        mean = total / kRepaints;
    }

    // Wheel notches through the client window's own message, from the zoom-extents view:
    // kNotches in about a point of the client and as many out again (so each notch meets a
    // paint font height of its own), and pan steps as the Pan tool makes them; each with
    // the repaint of the whole client that follows it.
    void ZoomAndPanSteps(QuilloClient& client, Figures& f) {
        HWND window = client.ClientWindow();
        ViewTransform(client).ZoomExtents(false);
        UpdateWindow(window);
        POINT about{kClientWidth / 3, kClientHeight / 3};
        ClientToScreen(window, &about);
        double transform = 0, total = 0;
        Phase("zoom");
        for (int i = 0; i < 2 * kNotches; ++i) {
            const short delta = i < kNotches ? 120 : -120;
            const double t0 = Now();
            SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(about.x, about.y));
            const double t1 = Now();
            UpdateWindow(window);
            const double t2 = Now();
            transform += t1 - t0;
            total += t2 - t0;
        }
        f.zoomStepMs = total / (2 * kNotches) * 1e3;
        f.zoomTransformMs = transform / (2 * kNotches) * 1e3;
        transform = total = 0;
        Phase("pan");
        for (int i = 0; i < 2 * kNotches; ++i) {
            const double t0 = Now();
            ViewTransform(client).PanBy(i % 2 ? -7 : 7, 3, true);
            const double t1 = Now();
            UpdateWindow(window);
            const double t2 = Now();
            transform += t1 - t0;
            total += t2 - t0;
        }
        Phase(nullptr);
        f.panStepMs = total / (2 * kNotches) * 1e3;
        f.panTransformMs = transform / (2 * kNotches) * 1e3;
    }

    // What a pointer move over the client costs: the hover hit test and the cursor choice.
    double PointerMoves(QuilloClient& client) {
        quillo::HitTest hits = messages_->Hits(client);
        // The fixed seed gives the same pointer positions in every case and at both scales, so
        // differences come from the diagram.
        std::mt19937 random(777);
        std::vector<POINT> points(kPointerMoves);
        // Chosen before the clock starts, so random numbers are not timed. The remainders keep x
        // in 0 to 1599 and y in 0 to 999, inside the client.
        for (POINT& p : points) p = {static_cast<int>(random() % kClientWidth), static_cast<int>(random() % kClientHeight)};
        const double t0 = Now();
        for (const POINT& p : points) {
            hits.HitBox(p.x, p.y, true);
            hits.CursorAt(p.x, p.y, client.toolMode, false);
        }
        // Mean milliseconds for one move, hit test and cursor choice together: 0.05 s for the 2000
        // moves gives 0.025.
        const double ms = (Now() - t0) * 1e3 / kPointerMoves;
        // The tooltip's posted updates are not part of what is measured.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return ms;
    }

    // The find bar's work for a query typed a key at a time, each keystroke with the repaint
    // it asks for; then keyboard walk steps, each with its repaint.
    void FindAndWalk(QuilloClient& client, Figures& f) {
        HWND window = client.ClientWindow();
        ViewTransform(client).ZoomExtents(false);
        UpdateWindow(window);
        double t0 = Now();
        auto find = std::make_unique<quillo::FindSession>(client);
        find->Finder().Prepare();
        f.findOpenMs = (Now() - t0) * 1e3;
        const std::string query = kFindQuery;
        double total = 0, worst = 0;
        Phase("find");
        for (size_t n = 1; n <= query.size(); ++n) {
            t0 = Now();
            find->SetText(query.substr(0, n));
            UpdateWindow(window);
            const double ms = (Now() - t0) * 1e3;
            total += ms;
            if (ms > worst) worst = ms;
        }
        Phase(nullptr);
        f.findKeystrokeMs = total / static_cast<double>(query.size());
        // The search alone, the same keystrokes again on a copy already made.
        {
            quillo::LabelFinder finder(client);
            finder.Prepare();
            t0 = Now();
            for (size_t n = 1; n <= query.size(); ++n) finder.Search(query.substr(0, n));
            f.findSearchMs = (Now() - t0) * 1e3 / static_cast<double>(query.size());
        }
        f.findKeystrokeMaxMs = worst;
        f.findBytesPerNode = static_cast<double>(find->Finder().BytesBesideLabels()) / client.AllNodes().Count();
        find.reset();
        UpdateWindow(window);

        // Down, Right, Left and Up round and round from the first box: each step moves the
        // focus; the steps whose box stood in view apart from those that moved the view.
        client.SetFocusBox(nullptr);
        const quillo::WalkStep steps[] = {quillo::WalkStep::FirstChild, quillo::WalkStep::NextSibling,
                                          quillo::WalkStep::PreviousSibling, quillo::WalkStep::Parent};
        double inView = 0, moving = 0;
        int inViewSteps = 0, movingSteps = 0;
        const auto timedStep = [&](quillo::WalkStep step) {
            const unsigned long long before = client.GeometryRevision();
            const double start = Now();
            quillo::WalkFocus(client, step);
            UpdateWindow(window);
            const double ms = (Now() - start) * 1e3;
            if (client.GeometryRevision() == before) {
                inView += ms;
                ++inViewSteps;
                if (ms > f.walkStepMaxMs) f.walkStepMaxMs = ms;
            } else {
                moving += ms;
                ++movingSteps;
            }
        };
        Phase("walk");
        for (int i = 0; i < kWalkCycleSteps; ++i) timedStep(steps[i % 4]);
        // Then along a row of leaves: Right and Left between neighbours, mostly in view.
        Phase(nullptr);
        // The first leaf in pre-order, focused at once (stepping down to it would bring every
        // box on the way into view: a hundred thousand steps in a chain).
        quillo::NodeWindow* leaf = client.RootWindow();
        while (leaf && leaf->children.Count() > 0 && !leaf->collapsed && leaf->children[0]) leaf = leaf->children[0];
        client.SetFocusBox(leaf != client.RootWindow() ? leaf : nullptr);
        quillo::WalkFocus(client, quillo::WalkStep::Parent);
        quillo::WalkFocus(client, quillo::WalkStep::FirstChild);
        Phase("walk");
        for (int i = 0; i < kWalkRowSteps; ++i)
            timedStep(i % 2 ? quillo::WalkStep::PreviousSibling : quillo::WalkStep::NextSibling);
        Phase(nullptr);
        f.walkStepMs = inViewSteps ? inView / inViewSteps : -1;
        f.walkMovingStepMs = movingSteps ? moving / movingSteps : -1;
    }

    // Samples from here on belong to the phase (null: none), when profiling.
    void Phase(const char* name) {
        if (profilePath_) profiler_.SetPhase(name);
    }

    bool json_;
    const char* profilePath_;
    bench::SamplingProfiler profiler_;
    HWND frame_ = nullptr;
    std::unique_ptr<quillo::ClientMessages> messages_;
};

bool HasArg(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// Stops one short of the end, so an option given last, without its value, counts as absent and
// gives null.
const char* ArgAfter(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

// These names are passed to the child processes as arguments, and main must recognise each of
// them. A child given an unknown name would find no case to run and start the whole list again.
const char* const kCases[] = {"10k", "100k", "1m", "chain"};

// Each case runs in a process of its own: the heap figures then start from a fresh heap,
// and walking a heap that earlier cases have churned is very slow under Wine.
int RunEachCaseAlone(bool json) {
    // Stops at the first case that fails, and the later ones are not run.
    for (const char* name : kCases)
        if (!bench::RunAlone(std::string(json ? "--json " : "") + name)) return 1;
    return 0;
}

// Accepts both kinds of slash: "trees\big.txt" and "trees/big.txt" both give "big.txt", and a path
// without a slash is returned whole.
std::string BaseName(const char* path) {
    std::string s(path);
    const size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    const bool json = HasArg(argc, argv, "--json");
    const char* treePath = ArgAfter(argc, argv, "--tree");
    const bool namedCase = HasArg(argc, argv, "10k") || HasArg(argc, argv, "100k") || HasArg(argc, argv, "1m") ||
                           HasArg(argc, argv, "chain");
    if (!treePath && !namedCase) {
        if (!json) std::printf("sizeof(NodeWindow) = %u bytes\n", static_cast<unsigned>(sizeof(quillo::NodeWindow)));
        std::fflush(stdout);
        return RunEachCaseAlone(json);
    }
    quillo::SetModuleInstance(GetModuleHandleA(nullptr));
    // As in the host application without a log, traces are dropped unformatted. Set
    // QUILLO_BENCH_TRACES to leave them on the system's debug channel instead.
    if (!std::getenv("QUILLO_BENCH_TRACES")) DiscardDebugPrints();
    // Host-side creation is not timed; its undo records would only cost memory here.
    hostcore::Scene::Get().SetUndoRecording(false);
    {
        Bench bench(json, ArgAfter(argc, argv, "--profile"));
        if (treePath) {
            TreeFile tree;
            std::string error;
            if (!ReadTree(treePath, tree, error)) {
                std::fprintf(stderr, "quillo_bench: %s: %s\n", treePath, error.c_str());
                return 2;
            }
            bench.Run(BaseName(treePath), [&tree] { MakeSceneOfTree(tree); });
        }
        if (HasArg(argc, argv, "10k")) bench.Run("typical 10,000", [] { MakeBushyScene(10000); });
        if (HasArg(argc, argv, "100k")) bench.Run("typical 100,000", [] { MakeBushyScene(100000); });
        if (HasArg(argc, argv, "1m")) bench.Run("typical 1,000,000", [] { MakeBushyScene(1000000); });
        if (HasArg(argc, argv, "chain")) bench.Run("chain 100,000", [] { MakeChain(100000); });
    }
    hostcore::Scene::Get().Reset();
    return 0;
}
