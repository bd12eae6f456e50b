// Prints how long the core takes for the large scenes the plug-in is built for: a million
// nodes created and referenced, app-data lookups, bulk deletion from a wide parent and
// undo of it, and the reset of a 100,000-deep chain. Figures only; no pass or fail.
#include "HostSdk.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"

#include <windows.h>
#include <psapi.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;
using hostcore::UndoManager;

namespace {

// Holds one reference and does next to nothing when notified, so the figures show the cost of the
// core and not of the listener.
class Dependent : public ReferenceMaker {
public:
    // The reference is dropped here because in the base destructor a call would no longer reach
    // this class's SetReference.
    ~Dependent() override { DeleteAllRefs(); }
    void SetReference(int, ReferenceTarget* t) override { ref = t; }
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) override {
        ++heard;
        return REF_SUCCEED;
    }
    ReferenceTarget* ref = nullptr;
    int heard = 0;
};

// Times the block it lives in: the clock starts in the constructor and the line is printed when
// the scope ends. The text is kept as a pointer, so it has to outlive the object, as literals do.
class Stopwatch {
public:
    explicit Stopwatch(const char* what) : what_(what), start_(std::chrono::steady_clock::now()) {}
    ~Stopwatch() {
        // The time is taken before the memory query, which therefore does not count towards it.
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        PROCESS_MEMORY_COUNTERS pmc{};
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        // Shifting by 20 turns bytes into megabytes: 104,857,600 becomes 100.
        std::printf("%-58s %9.1f ms   working set %6zu MB\n", what_, ms, pmc.WorkingSetSize >> 20);
    }

private:
    const char* what_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

// The order of the blocks matters: each works on the scene, the dependents or the undo entry that
// an earlier one left behind.
int main() {
    Scene& scene = Scene::Get();
    const int million = 1000000;
    std::vector<HostNode*> nodes;
    // Reserved outside the timed block, so that growing the vector does not show in the figure.
    nodes.reserve(million);
    {
        Stopwatch t("create 1,000,000 nodes, 1,000 per parent, own undo entries");
        HostNode* parent = nullptr;
        for (int i = 0; i < million; ++i) {
            // A new parent at 0, 1000, 2000 and so on makes 1,000 parents, hence the 1,001,000
            // undo entries discarded next. Only the children go into nodes.
            if (i % 1000 == 0) parent = scene.CreateNode(NodeKind::Helper, "group");
            nodes.push_back(scene.CreateNode(NodeKind::Geometry, "node", parent));
        }
    }
    {
        Stopwatch t("discard their 1,001,000 undo entries");
        UndoManager::Get().Clear();
    }
    std::vector<std::unique_ptr<Dependent>> deps;
    deps.reserve(million);
    {
        Stopwatch t("1,000,000 dependents make a reference");
        for (HostNode* n : nodes) {
            deps.push_back(std::make_unique<Dependent>());
            deps.back()->MakeRefByID(ForeverInterval(), 0, n);
        }
    }
    {
        Stopwatch t("1,000,000 app-data chunks added and looked up");
        for (HostNode* n : nodes) n->AddAppDataChunk(Class_ID(7, 7), UTILITY_CLASS_ID, 0x300, 8, std::malloc(8));
        long found = 0;
        // Adds 1 for each chunk found, so a total below a million shows that some were lost.
        for (HostNode* n : nodes) found += n->GetAppDataChunk(Class_ID(7, 7), UTILITY_CLASS_ID, 0x300) != nullptr;
        if (found != million) std::printf("lookup lost chunks\n");
    }
    {
        Stopwatch t("hide 1,000,000 nodes in one hold (notified)");
        // A single hold around the loop makes one undo entry, so the one Undo call below brings
        // back all the nodes. The dependents are still attached and get notified.
        theHold.Begin();
        for (HostNode* n : nodes) n->Hide(1);
        theHold.Accept("Hide");
    }
    {
        Stopwatch t("undo that");
        UndoManager::Get().Undo();
    }
    {
        Stopwatch t("dependents drop 1,000,000 references");
        // Done before the reset, so that the reset is timed without the dependents attached.
        deps.clear();
    }
    {
        Stopwatch t("reset the 1,000,000-node scene");
        // The pointers in nodes are not used after this point.
        scene.Reset();
    }

    // Building the wide parent is only preparation and stays out of the undo history; recording is
    // back on before the deletion, which has to be undone.
    scene.SetUndoRecording(false);
    HostNode* wide = scene.CreateNode(NodeKind::Helper, "wide");
    std::vector<HostNode*> kids;
    for (int i = 0; i < 200000; ++i) kids.push_back(scene.CreateNode(NodeKind::Geometry, "k", wide));
    scene.SetUndoRecording(true);
    {
        Stopwatch t("delete 200,000 children of one parent, first to last");
        theHold.Begin();
        // Taking the first child each time is the hard case: a plain array that closed the gap
        // after every removal would move about 20 billion entries in all.
        for (HostNode* k : kids) scene.DeleteNode(k);
        theHold.Accept("Delete");
    }
    {
        Stopwatch t("undo that (each back at its index)");
        UndoManager::Get().Undo();
    }
    {
        Stopwatch t("redo that");
        // Works only straight after the undo above, while the deletion is still waiting to be
        // redone.
        UndoManager::Get().Redo();
    }
    scene.Reset();

    scene.SetUndoRecording(false);
    HostNode* parent = nullptr;
    // Each node becomes the parent of the next, so the depth equals the count. Code that called
    // itself once per level would need 100,000 nested calls here.
    for (int i = 0; i < 100000; ++i) parent = scene.CreateNode(NodeKind::Geometry, "chain", parent);
    scene.SetUndoRecording(true);
    {
        Stopwatch t("reset a 100,000-deep chain");
        scene.Reset();
    }
    {
        Stopwatch t("create 1,000,000 nodes without undo recording");
        // The same tree as in the first block, so the difference between the two figures is what
        // undo recording and storing the pointers cost.
        scene.SetUndoRecording(false);
        HostNode* group = nullptr;
        for (int i = 0; i < million; ++i) {
            if (i % 1000 == 0) group = scene.CreateNode(NodeKind::Helper, "group");
            scene.CreateNode(NodeKind::Geometry, "node", group);
        }
        scene.SetUndoRecording(true);
    }
    {
        Stopwatch t("reset that scene");
        scene.Reset();
    }
    return 0;
}
