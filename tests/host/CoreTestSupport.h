// Shared fixture of the core's tests: a fresh scene per test, a recorder that watches
// every node the way a plug-in does (following link notifications to new children) and
// logs "name:message", and compact pictures of the tree and of every node's state.
#pragma once

#include "HostSdk.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace coretest {

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;
using hostcore::UndoManager;
using Log = std::vector<std::string>;

inline std::string MessageName(RefMessage m) {
    switch (m) {
        case REFMSG_TARGET_DELETED: return "deleted";
        case REFMSG_CHANGE: return "change";
        case REFMSG_TARGET_SELECTIONCHANGE: return "select";
        case REFMSG_NODE_LINK: return "link";
        case REFMSG_NODE_NAMECHANGE: return "name";
        // A message without a name here still shows up in the log, as "msg" and its number,
        // instead of being lost.
        default: return "msg" + std::to_string(m);
    }
}

// One reference to one node; every notification goes to the recorder.
class Watcher : public ReferenceMaker {
public:
    using Handler = std::function<void(Watcher&, SceneNode*, RefMessage, PartID)>;
    explicit Watcher(Handler h) : handler_(std::move(h)) {}
    // Dropped here and not left to the base destructor, where the overrides of this class can no
    // longer be reached.
    ~Watcher() override { DeleteAllRefs(); }
    // Follows the pointer, so once the reference is cleared the count is 0.
    int NumRefs() override { return ref_ ? 1 : 0; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? ref_ : nullptr; }
    void SetReference(int i, ReferenceTarget* t) override {
        if (i == 0) ref_ = t;
        // Every call is noted, null ones included, so a test can see when a reference was taken
        // away.
        setCalls.push_back(t);
    }
    RefResult NotifyRefChanged(Interval, ReferenceTarget* target, PartID& part, RefMessage m) override {
        // The cast relies on watching nothing but scene nodes, which is what Recorder passes in.
        if (handler_) handler_(*this, static_cast<SceneNode*>(target), m, part);
        return REF_SUCCEED;
    }
    ReferenceTarget* ref_ = nullptr;
    std::vector<ReferenceTarget*> setCalls;

private:
    Handler handler_;
};

// Entry i of parts belongs to entry i of log; the two are filled and cleared together.
class Recorder {
public:
    Log log;
    std::vector<PartID> parts;

    void WatchAll() {
        for (HostNode* n : Scene::Get().PreOrder()) Watch(n);
    }
    void Watch(SceneNode* n) {
        // A node already watched is skipped, so Watch can be called again for the same children
        // without logging their messages twice.
        if (!n || watchers_.count(n)) return;
        // The handler keeps a pointer to this recorder, which must therefore stay where it is
        // while its watchers live.
        auto w = std::make_unique<Watcher>([this](Watcher&, SceneNode* t, RefMessage m, PartID p) { Heard(t, m, p); });
        w->MakeRefByID(ForeverInterval(), 0, n);
        watchers_[n] = std::move(w);
    }
    Log Take() {
        Log taken = std::move(log);
        // A moved-from vector is valid but its content is unspecified, so it is cleared
        // explicitly.
        log.clear();
        parts.clear();
        return taken;
    }

private:
    void Heard(SceneNode* t, RefMessage m, PartID p) {
        log.push_back(std::string(t->GetName()) + ":" + MessageName(m));
        parts.push_back(p);
        // A link message comes from the parent, so its children are gone through and the new ones
        // get a watcher; from then on their own messages are logged too.
        if (m == REFMSG_NODE_LINK)
            for (int i = 0; i < t->NumberOfChildren(); ++i) Watch(t->GetChildNode(i));
    }
    std::unordered_map<SceneNode*, std::unique_ptr<Watcher>> watchers_;
};

// "A(B,C),D": the tree below the root, names in child order.
inline std::string Shape(HostNode* node = nullptr) {
    // Null stands for the root, whose own name is left out; the recursive call below always passes
    // a real node.
    if (!node) node = Scene::Get().Root();
    std::string s;
    const auto& kids = node->Children();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (i) s += ",";
        s += kids[i]->Name();
        // Only a node with children gets brackets, so a leaf is just its name.
        if (!kids[i]->Children().empty()) s += "(" + Shape(kids[i]) + ")";
    }
    return s;
}

// Every node's name, parent and state on one line each, in pre-order.
inline std::string Fingerprint() {
    std::string s;
    for (HostNode* n : Scene::Get().PreOrder()) {
        // A node without a parent shows "-". B below A begins with "B<A>", followed by the flags
        // that are set, in a fixed order, so equal states give equal text.
        s += n->Name() + "<" + (n->Parent() ? n->Parent()->Name() : "-") + ">";
        s += n->IsHiddenFlag() ? " H" : "";
        s += n->IsFrozenFlag() ? " F" : "";
        s += n->GroupHead() ? " head" : "";
        s += n->GroupMember() ? " member" : "";
        s += n->OpenGroup() ? " open" : "";
        s += " c" + std::to_string(n->GetWireColor());
        // Materials are told apart by name only, so swapping one for another of the same name does
        // not show.
        if (auto m = n->MaterialInfo()) s += " m:" + m->name;
        if (n->Target()) s += " t:" + n->Target()->Name();
        s += "\n";
    }
    return s;
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        UndoManager::Get().SetDepthLimit(0);
        // Recording is switched on again for each test, in case an earlier one left it off.
        Scene::Get().SetUndoRecording(true);
        Scene::Get().Reset();
    }
    void TearDown() override {
        // A test that stopped early may leave a hold open; the loop cancels until none is left, so
        // the next test starts outside any hold.
        Scene::Get().Reset();
        while (theHold.Holding()) theHold.Cancel();
    }
    static HostNode* Make(const std::string& name, HostNode* parent = nullptr, NodeKind kind = NodeKind::Geometry) {
        return Scene::Get().CreateNode(kind, name, parent);
    }
    static HostNode* Find(const std::string& name) { return Scene::Get().FindByName(name); }
    // root -> A -> (B, C); root -> D; no undo history.
    static void MakeAbcd() {
        HostNode* a = Make("A");
        Make("B", a);
        Make("C", a);
        Make("D");
        // With the history cleared, undoing everything in a test leads back to these four nodes
        // and not to an empty scene.
        UndoManager::Get().Clear();
    }
    static std::vector<std::string> Labels() { return UndoManager::Get().UndoLabels(); }
};

}  // namespace coretest
