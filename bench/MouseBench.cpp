// quillo_mouse_bench: the mouse tools' figures through the client window's own messages on
// generated diagrams (a 1600 × 1000 client): a pointer move with the Select tool (the
// hover hit test, the tooltip, WM_SETCURSOR's cursor, and the tooltip control handling
// what was posted to it); a step of a Move-tool drag of 10,000 selected boxes (the step's
// message, then the paint it asked for); a rubber band (its steps and its release, the
// region selection, then the paint). Each case in a process of its own; prints its
// figures, asserts nothing.
//
//   quillo_mouse_bench                      every case
//   quillo_mouse_bench hover|move|band N    one case on a diagram of N nodes
#include "BenchSupport.h"
#include "base/Module.h"
#include "hostcore/Scene.h"
#include "hostutil/DiagnosticsHooks.h"
#include "interaction/ClientMessages.h"
#include "interaction/ToolMode.h"
#include "layout/TreeLayout.h"
#include "layout/ViewTransform.h"
#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"
#include "selection/DiagramSelection.h"
#include "sync/SceneSync.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using hostcore::HostNode;
using hostcore::NodeKind;
using quillo::NodeWindow;
using quillo::QuilloClient;

constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;
constexpr int kSelected = 10000;

using bench::Now;

// The usual mix of kinds.
void MakeScene(int count) {
    const NodeKind kinds[] = {NodeKind::Geometry, NodeKind::Geometry, NodeKind::Light, NodeKind::Geometry,
                              NodeKind::Camera,   NodeKind::Helper,   NodeKind::Shape, NodeKind::Geometry};
    hostcore::Scene::Get().Reset();
    bench::MakeBushyScene(count, 12345, kinds, [](int i) { return "Node" + std::to_string(i); });
}

using bench::SetClientSize;

LPARAM At(POINT p) { return MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y)); }

void DispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

struct Stats {
    double mean = 0, worst = 0;
};

Stats Summarise(const std::vector<double>& ms) {
    Stats s;
    for (double m : ms) {
        s.mean += m;
        s.worst = std::max(s.worst, m);
    }
    if (!ms.empty()) s.mean /= static_cast<double>(ms.size());
    return s;
}

class Bench {
public:
    explicit Bench(int nodes) {
        frame_ = bench::MakeFrame("QuilloMouseBenchFrame", kClientWidth + 64, kClientHeight + 96);
        const double t0 = Now();
        MakeScene(nodes);
        quillo::DrawQuilloMagic();
        client_ = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client_->SetHandlers(&messages_, &sync_);
        client_->CreateClientWindow(frame_, nullptr);
        SetClientSize(Window(), kClientWidth, kClientHeight);
        client_->BuildFromScene();
        quillo::TreeLayout(*client_).ArrangeAll(false);
        quillo::SetToolMode(*client_, quillo::TOOL_SELECT);
        Paint();
        std::printf("%d boxes (scene, diagram and first paint in %.1f s)\n", client_->AllNodes().Count(), Now() - t0);
    }
    ~Bench() {
        client_.reset();
        DestroyWindow(frame_);
    }

    HWND Window() const { return client_->ClientWindow(); }

    // What the window was asked to repaint, painted now; its time.
    double Paint() {
        const double t0 = Now();
        UpdateWindow(Window());
        return (Now() - t0) * 1e3;
    }

    // Boxes whose centres lie in the client area.
    std::vector<POINT> VisibleCentres() const {
        std::vector<POINT> centres;
        const quillo::NodeList& all = client_->AllNodes();
        for (int i = 1; i < all.Count(); ++i) {
            const NodeWindow* w = all[i];
            const POINT p{static_cast<int>(w->Box().Centre().x), static_cast<int>(w->Box().Centre().y)};
            if (p.x >= 0 && p.y >= 0 && p.x < kClientWidth && p.y < kClientHeight) centres.push_back(p);
        }
        return centres;
    }

    // Half the moves anywhere in the client, half onto boxes (where the tooltip moves).
    void Hover(const char* scale) {
        std::mt19937 random(777);
        const std::vector<POINT> centres = VisibleCentres();
        const int moves = 2000;
        std::vector<double> ms;
        int overBoxes = 0;
        for (int i = 0; i < moves; ++i) {
            POINT p{static_cast<int>(random() % kClientWidth), static_cast<int>(random() % kClientHeight)};
            if (i % 2 && !centres.empty()) p = centres[random() % centres.size()];
            const double t0 = Now();
            SendMessageA(Window(), WM_MOUSEMOVE, 0, At(p));
            SendMessageA(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            DispatchPending();
            ms.push_back((Now() - t0) * 1e3);
            if (messages_.Hits(*client_).HitBox(p.x, p.y, false)) ++overBoxes;
        }
        const Stats s = Summarise(ms);
        std::printf("  pointer move, Select tool, %-14s %8.4f ms (worst %7.3f), %d of %d over a box\n", scale, s.mean,
                    s.worst, overBoxes, moves);
    }

    // A point where the pointer takes hold of a selected box.
    POINT HoldOfSelection() {
        const quillo::NodeList& selection = client_->Selection();
        for (int i = 0; i < selection.Count(); ++i) {
            const NodeWindow* w = selection[i];
            const POINT p{static_cast<int>(w->Box().Centre().x), static_cast<int>(w->Box().Centre().y)};
            if (p.x < 50 || p.y < 50 || p.x >= kClientWidth - 50 || p.y >= kClientHeight - 50) continue;
            const NodeWindow* hit = messages_.Hits(*client_).HitBox(p.x, p.y, false);
            if (hit && hit->selected) return p;
        }
        return {-1, -1};
    }

    // The first box of the diagram's pre-order whose centre lies in the client's middle.
    int FirstInTheMiddle() const {
        const quillo::NodeList& all = client_->AllNodes();
        for (int i = 1; i < all.Count(); ++i) {
            const NodeWindow* w = all[i];
            const float x = w->Box().Centre().x, y = w->Box().Centre().y;
            if (x > kClientWidth / 4 && x < kClientWidth * 3 / 4 && y > 0 && y < kClientHeight) return i;
        }
        return 1;
    }

    void ZoomOut() {
        quillo::ViewTransform(*client_).ZoomExtents(false);
        Paint();
    }

    void MoveDrag(bool zoomedOut) {
        if (zoomedOut) ZoomOut();
        // 10,000 boxes of the diagram's pre-order from one in the middle of the window: a
        // few whole subtrees, on screen and off.
        quillo::DiagramSelection selection(*client_);
        selection.ClearSelection(true);
        const int first = zoomedOut ? std::max(1, std::min(FirstInTheMiddle(), client_->AllNodes().Count() - kSelected)) : 1;
        for (int i = first; i < first + kSelected && i < client_->AllNodes().Count(); ++i)
            selection.AddToSelection(client_->AllNodes()[i], false);
        Paint();
        quillo::SetToolMode(*client_, quillo::TOOL_MOVE);
        POINT p = HoldOfSelection();
        if (p.x < 0) {
            std::printf("  (no selected box to take hold of)\n");
            return;
        }
        SendMessageA(Window(), WM_MOUSEMOVE, 0, At(p));
        SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(p));
        Paint();
        const int steps = 40;
        std::vector<double> step, paint, total;
        for (int i = 0; i < steps; ++i) {
            p.x += i % 2 ? -3 : 4;
            p.y += i % 2 ? -2 : 3;
            const double t0 = Now();
            SendMessageA(Window(), WM_MOUSEMOVE, MK_LBUTTON, At(p));
            const double t1 = Now();
            UpdateWindow(Window());
            DispatchPending();
            const double t2 = Now();
            step.push_back((t1 - t0) * 1e3);
            paint.push_back((t2 - t1) * 1e3);
            total.push_back((t2 - t0) * 1e3);
        }
        SendMessageA(Window(), WM_LBUTTONUP, 0, At(p));
        Paint();
        // The first step measures the boxes that stay put, once for the drag.
        const double firstStep = total.front();
        step.erase(step.begin());
        paint.erase(paint.begin());
        total.erase(total.begin());
        const Stats s = Summarise(step), q = Summarise(paint), t = Summarise(total);
        std::printf("  Move-tool drag of %d selected, %-11s step %6.2f ms + paint %6.2f ms = %6.2f ms (worst %6.2f); "
                    "the first step %6.2f ms\n",
                    client_->Selection().Count(), zoomedOut ? "zoomed out:" : "at scale 1:", s.mean, q.mean, t.mean,
                    t.worst, firstStep);
    }

    // Every box in a grid of 500 × 200 cells 3 × 4 pixels apart, 2 pixels high: a
    // hundred thousand boxes inside the window.
    void PackIntoWindow() {
        const quillo::NodeList& all = client_->AllNodes();
        all[0]->SetPosition(-100, -100, 2, 2);
        for (int i = 1; i < all.Count(); ++i) all[i]->SetPosition(10 + (i - 1) % 500 * 3, 10 + (i - 1) / 500 * 4, 2, 2);
        InvalidateRect(Window(), nullptr, TRUE);
        Paint();
    }

    void Band(bool packed) {
        if (packed)
            PackIntoWindow();
        else
            ZoomOut();
        // From a corner of the margin around the boxes, across everything in the window.
        const POINT from{kClientWidth - 2, kClientHeight - 2}, to{1, 1};
        if (messages_.Hits(*client_).HitBox(from.x, from.y, false)) {
            std::printf("  (the band's corner lies on a box)\n");
            return;
        }
        SendMessageA(Window(), WM_MOUSEMOVE, 0, At(from));
        SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        const int steps = 20;
        std::vector<double> step;
        for (int i = 1; i <= steps; ++i) {
            const POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
            const double t0 = Now();
            SendMessageA(Window(), WM_MOUSEMOVE, MK_LBUTTON, At(p));
            step.push_back((Now() - t0) * 1e3);
        }
        const double t0 = Now();
        SendMessageA(Window(), WM_LBUTTONUP, 0, At(to));
        const double release = (Now() - t0) * 1e3;
        const double paint = Paint();
        const Stats s = Summarise(step);
        std::printf("  band over the window, %-28s step %6.3f ms (worst %6.3f), release %7.2f ms "
                    "selecting %d, then the paint %7.2f ms\n",
                    packed ? "every box packed into it:" : "zoomed out to the extents:", s.mean, s.worst, release,
                    client_->Selection().Count(), paint);
        quillo::DiagramSelection(*client_).ClearSelection(true);
        Paint();
    }

private:
    HWND frame_ = nullptr;
    quillo::SceneSync sync_;
    quillo::ClientMessages messages_{&sync_};
    std::unique_ptr<QuilloClient> client_;
};

int RunCase(const std::string& which, int nodes) {
    Bench bench(nodes);
    if (which == "hover") {
        bench.Hover("at scale 1:");
        bench.ZoomOut();
        bench.Hover("zoomed out:");
    } else if (which == "move") {
        bench.MoveDrag(false);
        bench.MoveDrag(true);
    } else if (which == "band") {
        bench.Band(false);
        bench.Band(true);
    }
    std::fflush(stdout);
    return 0;
}

int RunEachCaseAlone() {
    for (const char* c : {"hover 1000000", "move 10000", "move 100000", "move 1000000", "band 100000"})
        if (!bench::RunAlone(c)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return RunEachCaseAlone();
    quillo::SetModuleInstance(GetModuleHandleA(nullptr));
    // The traces (the line hit test's distances among them) are dropped, as a host's log
    // would take them elsewhere.
    if (!std::getenv("QUILLO_BENCH_TRACES")) DiscardDebugPrints();
    hostcore::Scene::Get().SetUndoRecording(false);
    const int result = RunCase(argv[1], std::atoi(argv[2]));
    hostcore::Scene::Get().Reset();
    return result;
}
