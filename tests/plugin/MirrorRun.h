// The diagram as a mirror of the scene, driven the way an item-model tester drives a model:
// seeded random sequences of host edits (create, delete, link in either notification
// order, unlink, rename, select, group, hide, freeze, load, new), undo, redo, holds
// accepted and cancelled, view close and show, zoom and scroll, deferred work and option
// changes (and, with the user's tools, mouse drags of every tool and the options sheet),
// each step followed by a check that the diagram mirrors the scene. Shared by the mirror
// tests and the soak (bench/QuilloSoak.cpp); needs no test framework.
#pragma once

#include "../support/ClientSize.h"
#include "../support/Win32TestKit.h"
#include "HoldingBack.h"

#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "interaction/ClientMessages.h"
#include "interaction/ToolMode.h"
#include "layout/TreeLayout.h"
#include "model/NodeWindowPool.h"
#include "model/QuilloClient.h"
#include "sync/DeferredArrangement.h"
#include "sync/SceneSync.h"
#include "sync/WindowRelease.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quillo::test {

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::UndoManager;

enum class OpKind {
    Create,
    Delete,
    DeleteSelected,
    Link,
    LinkAttachmentFirst,
    Unlink,
    Rename,
    Select,
    Group,
    Ungroup,
    Hide,
    Freeze,
    Load,
    New,
    Undo,
    Redo,
    HeldEdits,
    CloseAndShow,
    Pump,
    Zoom,
    Scroll,
    Options,
    // Only in runs with the user's tools (the soak): drags and the options sheet.
    Drag,
    OptionsSheet,
    Burst,
    // Several nodes linked to one in one hold (Edit > Link to...), then often undone.
    LinkMany,
};

const char* const kOpNames[] = {"create", "delete",  "delete-selected", "link",   "link-attachment-first",
                                "unlink", "rename",  "select",          "group",  "ungroup",
                                "hide",   "freeze",  "load",            "new",    "undo",
                                "redo",   "held-edits", "close-and-show", "pump", "zoom",
                                "scroll", "options", "drag", "options-sheet", "burst", "link-many"};

struct Op {
    OpKind kind;
    unsigned a, b, c;
};

inline std::string Describe(const std::vector<Op>& ops) {
    std::ostringstream out;
    for (size_t i = 0; i < ops.size(); ++i)
        out << "  " << i << ": " << kOpNames[static_cast<int>(ops[i].kind)] << " " << ops[i].a << " " << ops[i].b
            << " " << ops[i].c << "\n";
    return out.str();
}

struct Weight {
    OpKind kind;
    int weight;
};

template <size_t N>
std::vector<Op> WeightedOps(unsigned seed, int steps, const Weight (&weights)[N]) {
    int total = 0;
    for (const Weight& w : weights) total += w.weight;
    std::mt19937 random(seed);
    std::vector<Op> ops;
    for (int i = 0; i < steps; ++i) {
        int pick = static_cast<int>(random() % static_cast<unsigned>(total));
        OpKind kind = OpKind::Pump;
        for (const Weight& w : weights) {
            if (pick < w.weight) {
                kind = w.kind;
                break;
            }
            pick -= w.weight;
        }
        ops.push_back({kind, static_cast<unsigned>(random()), static_cast<unsigned>(random()),
                       static_cast<unsigned>(random())});
    }
    return ops;
}

// Weighted so that scenes grow, shrink and change shape, with undo and redo often; with
// the user's tools, mouse drags of every tool and the options sheet come in too.
inline std::vector<Op> RandomOps(unsigned seed, int steps, bool userTools = false) {
    const Weight weights[] = {{OpKind::Create, 18}, {OpKind::Delete, 6},        {OpKind::DeleteSelected, 2},
                              {OpKind::Link, 8},    {OpKind::LinkAttachmentFirst, 3}, {OpKind::Unlink, 3},
                              {OpKind::Rename, 2},  {OpKind::Select, 6},        {OpKind::Group, 2},
                              {OpKind::Ungroup, 1}, {OpKind::Hide, 2},          {OpKind::Freeze, 1},
                              {OpKind::Load, 1},    {OpKind::New, 1},           {OpKind::Undo, 10},
                              {OpKind::Redo, 6},    {OpKind::HeldEdits, 3},     {OpKind::CloseAndShow, 1},
                              {OpKind::Pump, 6},    {OpKind::Zoom, 2},          {OpKind::Scroll, 1},
                              {OpKind::Options, 2},  {OpKind::LinkMany, 2}, {OpKind::Drag, userTools ? 8 : 0},
                              {OpKind::OptionsSheet, userTools ? 1 : 0}};
    return WeightedOps(seed, steps, weights);
}

// Bursts of moves to the root and back (deletes of nodes with children, links, unlinks in
// one hold) between loads, undo, redo and every arrange code.
inline std::vector<Op> BurstOps(unsigned seed, int steps, bool = false) {
    const Weight weights[] = {{OpKind::Load, 2},  {OpKind::Options, 3}, {OpKind::Burst, 10}, {OpKind::Undo, 5},
                              {OpKind::Redo, 4},  {OpKind::Create, 5},  {OpKind::Select, 2}, {OpKind::DeleteSelected, 2},
                              {OpKind::Pump, 2},  {OpKind::LinkMany, 5}};
    return WeightedOps(seed, steps, weights);
}

// The option values a run has set, given again to every client it makes.
struct Options {
    int createArrange = ARRANGE_NODE;
    int linkArrange = ARRANGE_PARENT;
    bool autoArrange = true;
};

class MirrorRun {
public:
    struct Snapshot {
        std::string text;
        std::vector<Box> boxes;
    };

    explicit MirrorRun(HWND frame) : frame_(frame) {}
    virtual ~MirrorRun() { Close(); }
    MirrorRun(const MirrorRun&) = delete;
    MirrorRun& operator=(const MirrorRun&) = delete;

    // The view closed and the handlers gone; the scene and the history are left as they are.
    void Close() {
        client.reset();
        holding_.reset();
        messages_.reset();
        sync_.reset();
    }

    static hostcore::Scene& scene() { return hostcore::Scene::Get(); }

    // Dispatches every message waiting for this thread, the deferred work included.
    static void Pump() { testkit::PumpWaiting(); }

    // A fresh scene and view, with the shortcuts on or off.
    void Restart(bool shortcuts) {
        client.reset();
        UndoManager::Get().Clear();
        scene().SetUndoRecording(true);
        scene().Reset();
        Pump();
        sync_ = std::make_unique<SceneSync>();
        sync_->SetShortcuts(shortcuts);
        messages_ = std::make_unique<ClientMessages>(sync_.get());
        holding_ = std::make_unique<HoldingBackHandler>(*sync_);
        options_ = Options();
        created_ = 0;
        ShowView();
    }

    void ShowView() {
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(messages_.get(), holding_.get());
        client->autoSync = true;
        client->createArrange = options_.createArrange;
        client->linkArrange = options_.linkArrange;
        client->autoArrange = options_.autoArrange;
        client->CreateClientWindow(frame_, nullptr);
        SetClientSize(client->ClientWindow(), 600, 400);
        client->BuildFromScene();
        TreeLayout(*client).ArrangeAll(false);
    }

    std::vector<HostNode*> Nodes() const { return scene().PreOrder(); }
    std::vector<HostNode*> Editable() const {
        std::vector<HostNode*> nodes = Nodes();
        nodes.erase(nodes.begin());
        return nodes;
    }
    static HostNode* Pick(const std::vector<HostNode*>& nodes, unsigned r) {
        return nodes.empty() ? nullptr : nodes[r % nodes.size()];
    }
    std::string NewName(char prefix) { return prefix + std::to_string(++created_); }

    static NodeKind KindOf(unsigned r) {
        const NodeKind kinds[] = {NodeKind::Geometry, NodeKind::Shape,  NodeKind::Light,
                                  NodeKind::Camera,   NodeKind::Helper, NodeKind::Other};
        return kinds[r % 6];
    }

    // A parent for a new node: the root and a few early nodes often, so some parents grow wide.
    HostNode* PickParent(unsigned r) const {
        const std::vector<HostNode*> nodes = Nodes();
        if (r % 3 == 0) return nodes.front();
        if (r % 3 == 1) return nodes[(r / 3) % std::min<size_t>(nodes.size(), 4)];
        return Pick(nodes, r / 3);
    }

    void Create(const Op& op) {
        if (scene().NodeCount() > 160) return;
        scene().CreateNode(KindOf(op.a), NewName('n'), PickParent(op.b));
    }

    void Link(const Op& op, bool attachmentFirst) {
        HostNode* child = Pick(Editable(), op.a);
        HostNode* parent = Pick(Nodes(), op.b);
        if (!child || !parent) return;
        NodeWindow* oldParent = child->Parent() ? client->FindNodeWindow(child->Parent()) : nullptr;
        if (attachmentFirst) holding_->HoldBack(oldParent);
        scene().Link(child, parent);
        holding_->Release();
    }

    void Load(const Op& op) {
        scene().Reset();
        scene().SetUndoRecording(false);
        std::vector<HostNode*> made{scene().Root()};
        const unsigned count = op.a % 40 + 1;
        std::mt19937 random(op.b);
        for (unsigned i = 0; i < count; ++i)
            made.push_back(scene().CreateNode(KindOf(random()), NewName('l'), made[random() % made.size()]));
        scene().SetUndoRecording(true);
    }

    void EditSelection(const Op& op) {
        std::vector<HostNode*> nodes = Editable();
        for (unsigned i = 0, r = op.a; i < op.b % 4 && !nodes.empty(); ++i, r = r * 2654435761u + 1) {
            HostNode* n = Pick(nodes, r);
            scene().Select({n}, !n->IsSelected());
        }
    }

    void DeleteSelected() {
        const std::vector<HostNode*> selected = scene().Selection();
        theHold.Begin();
        for (HostNode* n : selected) scene().DeleteNode(n);
        theHold.Accept("Delete");
    }

    void Group(const Op& op) {
        std::vector<HostNode*> nodes = Editable(), members;
        for (unsigned i = 0, r = op.a; i < op.b % 3 + 1 && !nodes.empty(); ++i, r = r * 2654435761u + 7) {
            HostNode* n = Pick(nodes, r);
            if (std::find(members.begin(), members.end(), n) == members.end()) members.push_back(n);
        }
        if (!members.empty()) scene().Group(members, "");
    }

    void Ungroup(const Op& op) {
        std::vector<HostNode*> heads;
        for (HostNode* n : Editable())
            if (n->GroupHead()) heads.push_back(n);
        if (HostNode* head = Pick(heads, op.a)) scene().Ungroup({head});
    }

    // Two or three edits in one hold, accepted or cancelled. A cancelled hold leaves the
    // diagram as it was before it: every table in its order, every box where it was (in a
    // zoomed view the paint's width fit, made again, may move a fractional edge by a bit:
    // boxes are compared by the rule of owed results).
    void HeldEdits(const Op& op) {
        const bool cancel = op.c % 3 == 0;
        Snapshot before;
        if (cancel) {
            Pump();
            before = Take();
        }
        theHold.Begin();
        std::mt19937 random(op.a);
        for (unsigned i = 0; i < op.b % 2 + 2; ++i) {
            const Op inner{OpKind::Create, static_cast<unsigned>(random()), static_cast<unsigned>(random()), 0};
            switch (random() % 3) {
                case 0: Create(inner); break;
                case 1:
                    if (HostNode* n = Pick(Editable(), inner.a)) scene().DeleteNode(n);
                    break;
                default: Link(inner, false); break;
            }
        }
        if (!cancel) {
            theHold.Accept("Held");
            return;
        }
        theHold.Cancel();
        // The windows made in the hold go with the deferred work.
        Pump();
        const Snapshot after = Take();
        if (!Agree(after, before))
            cancelFault_ = "a cancelled hold left another diagram:\nbefore:\n" + DescribeBoxes(before) + "after:\n" +
                           DescribeBoxes(after);
    }



    // Several edits in one hold, mostly deletes of nodes with children.
    void Burst(const Op& op) {
        theHold.Begin();
        std::mt19937 random(op.a);
        for (unsigned i = 0; i < op.b % 6 + 3; ++i) {
            const Op inner{OpKind::Link, static_cast<unsigned>(random()), static_cast<unsigned>(random()), 0};
            std::vector<HostNode*> parents;
            for (HostNode* n : Editable())
                if (!n->Children().empty()) parents.push_back(n);
            switch (random() % 5) {
                case 0: Link(inner, false); break;
                case 1:
                    if (HostNode* n = Pick(Editable(), inner.a)) scene().Unlink(n);
                    break;
                default:
                    if (HostNode* n = Pick(parents.empty() ? Editable() : parents, inner.a)) scene().DeleteNode(n);
                    break;
            }
        }
        theHold.Accept("Burst");
    }

    // Nodes linked to one parent in one hold, in pre-order as the host's Link to... takes a
    // selection: some from the parent's own tree, some from elsewhere, some with children.
    void LinkMany(const Op& op) {
        HostNode* parent = Pick(Nodes(), op.a);
        if (!parent) return;
        std::vector<HostNode*> picked;
        std::mt19937 random(op.b);
        const std::vector<HostNode*> editable = Editable();
        for (HostNode* n : editable)
            if (random() % 4 == 0) picked.push_back(n);
        theHold.Begin();
        for (HostNode* n : picked) scene().Link(n, parent);
        theHold.Accept("Link");
    }

    void ChangeOptions(const Op& op) {
        const int codes[] = {ARRANGE_OFF, ARRANGE_NODE, ARRANGE_PARENT, ARRANGE_TREE, ARRANGE_ALL, 7};
        options_.createArrange = codes[op.a % 6];
        options_.linkArrange = codes[op.b % 6];
        options_.autoArrange = op.c % 3 != 0;
        client->createArrange = options_.createArrange;
        client->linkArrange = options_.linkArrange;
        client->autoArrange = options_.autoArrange;
    }

    void Apply(const Op& op) {
        HWND window = client->ClientWindow();
        switch (op.kind) {
            case OpKind::Create: Create(op); break;
            case OpKind::Delete:
                if (HostNode* n = Pick(Editable(), op.a)) scene().DeleteNode(n);
                break;
            case OpKind::DeleteSelected: DeleteSelected(); break;
            case OpKind::Link: Link(op, false); break;
            case OpKind::LinkAttachmentFirst: Link(op, true); break;
            case OpKind::Unlink:
                if (HostNode* n = Pick(Editable(), op.a)) scene().Unlink(n);
                break;
            case OpKind::Rename:
                if (HostNode* n = Pick(Editable(), op.a)) scene().Rename(n, NewName('r'));
                break;
            case OpKind::Select: EditSelection(op); break;
            case OpKind::Group: Group(op); break;
            case OpKind::Ungroup: Ungroup(op); break;
            case OpKind::Hide:
                if (HostNode* n = Pick(Editable(), op.a)) scene().SetHidden(n, !n->IsHiddenFlag());
                break;
            case OpKind::Freeze:
                if (HostNode* n = Pick(Editable(), op.a)) scene().SetFrozen(n, !n->IsFrozenFlag());
                break;
            case OpKind::Load: Load(op); break;
            case OpKind::New: scene().Reset(); break;
            case OpKind::Undo: UndoManager::Get().Undo(); break;
            case OpKind::Redo: UndoManager::Get().Redo(); break;
            case OpKind::HeldEdits: HeldEdits(op); break;
            case OpKind::CloseAndShow:
                client.reset();
                ShowView();
                break;
            case OpKind::Pump: Pump(); break;
            case OpKind::Zoom:
                SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, (static_cast<int>(op.a % 3) - 1) * 120),
                             MAKELPARAM(op.b % 300, op.c % 200));
                break;
            case OpKind::Scroll: SendMessageA(window, WM_HSCROLL, op.a % 2 ? SB_LINEUP : SB_PAGEDOWN, 0); break;
            case OpKind::Options: ChangeOptions(op); break;
            case OpKind::Drag: Drag(op); break;
            case OpKind::OptionsSheet: ShowOptionsSheet(op); break;
            case OpKind::Burst: Burst(op); break;
            case OpKind::LinkMany: LinkMany(op); break;
        }
    }

    // A drag of the left button with one of the tools, from a box's centre or anywhere
    // to anywhere near, through the client window's messages.
    void Drag(const Op& op) {
        const int tools[] = {TOOL_SELECT, TOOL_MOVE, TOOL_LINK, TOOL_PAN, TOOL_ZOOM};
        SetToolMode(*client, tools[op.a % 5]);
        POINT from{static_cast<int>(op.b % 600), static_cast<int>((op.b >> 10) % 400)};
        const NodeList& all = client->AllNodes();
        if (op.c % 3 != 0 && all.Count() > 1) {
            const NodeWindow* w = all[1 + static_cast<int>((op.c / 3) % static_cast<unsigned>(all.Count() - 1))];
            from = {static_cast<int>(w->Box().Centre().x), static_cast<int>(w->Box().Centre().y)};
        }
        const POINT to{from.x + static_cast<int>((op.c >> 8) % 161) - 80, from.y + static_cast<int>((op.c >> 16) % 161) - 80};
        HWND window = client->ClientWindow();
        auto send = [window](UINT message, WPARAM flags, POINT p) {
            SendMessageA(window, message, flags, MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y)));
        };
        send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        for (int i = 1; i <= 4; ++i)
            send(WM_MOUSEMOVE, MK_LBUTTON, {from.x + MulDiv(to.x - from.x, i, 4), from.y + MulDiv(to.y - from.y, i, 4)});
        send(WM_LBUTTONUP, 0, to);
        if (GetCapture()) ReleaseCapture();
    }

    // The options sheet shown and answered; runs without the user's tools never get here.
    virtual void ShowOptionsSheet(const Op&) {}

    // ---------------------------------------------------------------- the checker

    // What is wrong with the diagram as a mirror of the scene: "" when nothing.
    std::string Check(bool afterPump) const {
        std::ostringstream fault;
        const std::vector<HostNode*> nodes = Nodes();
        const NodeList& all = client->AllNodes();
        if (all.Count() != static_cast<int>(nodes.size()))
            fault << "allNodes holds " << all.Count() << " windows for " << nodes.size() << " nodes\n";
        if (all.First() != client->FindNodeWindow(scene().Root())) fault << "the root's window is not first\n";
        std::set<const NodeWindow*> listed;
        for (int i = 0; i < all.Count(); ++i)
            if (!listed.insert(all[i]).second) fault << "allNodes lists a window twice\n";
        for (HostNode* n : nodes) CheckNode(n, listed, fault);
        CheckSelection(fault);
        CheckLifetime(afterPump, fault);
        fault << cancelFault_;
        return fault.str();
    }

    void CheckNode(HostNode* n, const std::set<const NodeWindow*>& listed, std::ostringstream& fault) const {
        const NodeWindow* w = client->FindNodeWindow(n);
        const std::string name = n->Name();
        if (!w || !listed.count(w)) {
            fault << name << " has no window in allNodes\n";
            return;
        }
        if (w->removed || w->orphan || w->NodeRef() != n || w->node != n) fault << name << ": wrong state\n";
        const NodeWindow* parent = n->Parent() ? client->FindNodeWindow(n->Parent()) : nullptr;
        if (w->parent != parent) fault << name << ": parent window does not match the scene\n";
        std::multiset<const NodeWindow*> expected, actual;
        for (HostNode* c : n->Children()) expected.insert(client->FindNodeWindow(c));
        for (int i = 0; i < w->children.Count(); ++i) actual.insert(w->children[i]);
        if (expected != actual) fault << name << ": children do not match the scene\n";
        if (w->syncMarks.childrenMirrored && (w->children.Count() != static_cast<int>(n->Children().size()) || expected != actual))
            fault << name << ": marked mirrored but is not\n";
        if (w->syncMarks.pendingDrop) fault << name << ": a bad child still pending\n";
    }

    void CheckSelection(std::ostringstream& fault) const {
        const NodeList& all = client->AllNodes();
        const NodeList& selection = client->Selection();
        for (int i = 0; i < selection.Count(); ++i)
            if (!all.Contains(selection[i])) fault << "the selection lists a window outside allNodes\n";
        for (int i = 0; i < all.Count(); ++i) {
            const NodeWindow* w = all[i];
            const bool marked = w->selected, inTable = selection.Contains(w);
            if (marked != inTable) fault << w->node->GetName() << ": mark and table disagree\n";
            // AutoSync on throughout: the diagram has what the host has, of the shown kinds.
            const bool expected = w->node->Selected() && client->IsShown(*w);
            if (inTable != expected) fault << w->node->GetName() << ": the selection does not follow the host\n";
        }
    }

    void CheckLifetime(bool afterPump, std::ostringstream& fault) const {
        const std::vector<NodeWindow*> live = client->Handles().LiveWindows();
        if (live.size() != NodeWindowPool::LiveCount()) fault << "a window lives outside the handle table\n";
        for (const NodeWindow* w : live) {
            if (client->AllNodes().Contains(w)) continue;
            if (!w->removed) fault << "a window out of allNodes is not marked removed\n";
            if (client->Selection().Contains(w)) fault << "a removed window is selected\n";
            if (!w->nodeGone && w->node && scene().Contains(w->node))
                fault << "a removed window's node is in the scene\n";
            if (afterPump && CanRelease(*client, *w)) fault << "a window nothing refers to was not freed\n";
        }
        for (int i = 0; i < client->AllNodes().Count(); ++i) {
            const NodeWindow* w = client->AllNodes()[i];
            for (int c = 0; c < w->children.Count(); ++c)
                if (w->children[c]->removed) fault << "a removed window is still a child\n";
        }
    }

    // ---------------------------------------------------------------- runs

    // Every flag and link of every live window, in allNodes order, then the removed ones,
    // and their boxes in the same order (Take).
    Snapshot Take() const {
        client->SettleBoxes();  // as the next paint would
        Snapshot snapshot;
        std::ostringstream out;
        auto describe = [&](const NodeWindow* w) {
            snapshot.boxes.push_back(w->Box());
            out << (w->node ? w->node->GetName() : "-") << " " << w->selected << w->removed << w->orphan
                << w->collapsed << " " << (w->parent && w->parent->node ? w->parent->node->GetName() : "-") << " [";
            for (int i = 0; i < w->children.Count(); ++i)
                out << (w->children[i]->node ? w->children[i]->node->GetName() : "-") << " ";
            out << "]\n";
        };
        for (int i = 0; i < client->AllNodes().Count(); ++i) describe(client->AllNodes()[i]);
        for (const NodeWindow* w : client->Handles().LiveWindows())
            if (!client->AllNodes().Contains(w)) describe(w);
        snapshot.text = out.str();
        return snapshot;
    }

    // Whether the shortcuts' boxes keep to the rule of owed and incremental results: every
    // edge the plain algorithm leaves on a whole pixel the same, any other within a hundredth
    // of a pixel (DeferredArrangement::BoxesAgree); flags, links and order the same.
    static bool Agree(const Snapshot& fast, const Snapshot& plain) {
        if (fast.text != plain.text || fast.boxes.size() != plain.boxes.size()) return false;
        for (size_t i = 0; i < fast.boxes.size(); ++i)
            if (!DeferredArrangement::BoxesAgree(fast.boxes[i], plain.boxes[i])) return false;
        return true;
    }

    static std::string DescribeBoxes(const Snapshot& s) {
        std::istringstream lines(s.text);
        std::ostringstream out;
        std::string line;
        for (size_t i = 0; std::getline(lines, line); ++i) {
            const Box& b = i < s.boxes.size() ? s.boxes[i] : Box{};
            char edges[96];
            std::snprintf(edges, sizeof edges, " (%.9g, %.9g, %.9g, %.9g)", b.left, b.right, b.top, b.bottom);
            out << line << edges << "\n";
        }
        return out.str();
    }

    struct Outcome {
        int failedStep = -1;  // -1: none
        std::string fault;
        std::vector<Snapshot> snapshots;
    };

    Outcome Run(const std::vector<Op>& ops, bool shortcuts, bool keepSnapshots) {
        Outcome outcome;
        Restart(shortcuts);
        cancelFault_.clear();
        for (size_t i = 0; i < ops.size(); ++i) {
            Apply(ops[i]);
            const std::string fault = Check(ops[i].kind == OpKind::Pump);
            if (!fault.empty()) {
                outcome.failedStep = static_cast<int>(i);
                outcome.fault = fault;
                return outcome;
            }
            if (keepSnapshots) outcome.snapshots.push_back(Take());
        }
        return outcome;
    }

    // The first step after which the run without shortcuts has other boxes (beyond the
    // rule of Agree), or -1.
    int FirstDifference(const std::vector<Op>& ops, std::string* difference) {
        const Outcome fast = Run(ops, true, true);
        const Outcome plain = Run(ops, false, true);
        const size_t steps = std::min(fast.snapshots.size(), plain.snapshots.size());
        for (size_t i = 0; i < steps; ++i) {
            if (Agree(fast.snapshots[i], plain.snapshots[i])) continue;
            if (difference)
                *difference = "with shortcuts:\n" + DescribeBoxes(fast.snapshots[i]) + "without:\n" + DescribeBoxes(plain.snapshots[i]);
            return static_cast<int>(i);
        }
        if (fast.snapshots.size() != plain.snapshots.size()) return static_cast<int>(steps);
        return -1;
    }

    // The shortest sub-sequence found that still fails (chunks of halving size left out).
    static std::vector<Op> Shorten(std::vector<Op> ops, const std::function<bool(const std::vector<Op>&)>& fails) {
        for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
            for (size_t start = 0; start + chunk <= ops.size();) {
                std::vector<Op> shorter(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(start));
                shorter.insert(shorter.end(), ops.begin() + static_cast<std::ptrdiff_t>(start + chunk), ops.end());
                if (fails(shorter))
                    ops = shorter;
                else
                    start += chunk;
            }
        }
        return ops;
    }

    std::unique_ptr<QuilloClient> client;

protected:
    HWND frame_;
    std::unique_ptr<SceneSync> sync_;
    std::unique_ptr<ClientMessages> messages_;
    std::unique_ptr<HoldingBackHandler> holding_;
    Options options_;
    int created_ = 0;
    // What the latest cancelled hold left other than it found, or "".
    std::string cancelFault_;
};

}  // namespace quillo::test
