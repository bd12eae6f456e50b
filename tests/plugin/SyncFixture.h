// The scene synchronisation's tests: the plug-in fixture with its client window open, the
// client's posted messages pumped on request, and the handler that holds back link
// notifications (HoldingBack.h).
#pragma once

#include "HoldingBack.h"
#include "PluginFixture.h"

#include "resources/QuilloIds.h"
#include "sync/UndoRecords.h"

#include <ostream>
#include <vector>

namespace quillo {

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.right << ", " << b.top << ", " << b.bottom << ")";
}

}  // namespace quillo

namespace quillo::test {

class SyncTest : public PluginTest {
protected:
    // Every owed root arrangement is checked against the per-event one as it is paid.
    void SetUp() override {
        PluginTest::SetUp();
        scene().SetUndoRecording(true);
        OpenClientWindow(600, 400);
        mismatchesAtStart = DeferredArrangement::Mismatches();
        DeferredArrangement::CheckAgainstPerEvent(true);
    }
    void TearDown() override {
        scene().SetUndoRecording(true);
        PluginTest::TearDown();
        DeferredArrangement::CheckAgainstPerEvent(false);
        EXPECT_EQ(DeferredArrangement::Mismatches(), mismatchesAtStart)
            << "an owed arrangement left other boxes than the per-event one";
    }

    long long mismatchesAtStart = 0;

    // Dispatches every message waiting for this thread, the deferred work included.
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    // Whether the client window's update region holds all of r that lies in the window.
    bool Repaints(const RECT& r) const {
        RECT whole, wanted;
        GetClientRect(client->ClientWindow(), &whole);
        if (!IntersectRect(&wanted, &r, &whole)) return true;
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        HRGN left = CreateRectRgnIndirect(&wanted);
        GetUpdateRgn(client->ClientWindow(), update, FALSE);
        const int rest = CombineRgn(left, left, update, RGN_DIFF);
        DeleteObject(update);
        DeleteObject(left);
        return rest == NULLREGION;
    }

    // How many deferred-work messages wait for the client window (they stay queued).
    int DeferredMessagesWaiting() const {
        std::vector<MSG> taken;
        MSG m;
        while (PeekMessageA(&m, client->ClientWindow(), QUILLO_DEFERRED_MESSAGE, QUILLO_DEFERRED_MESSAGE, PM_REMOVE))
            taken.push_back(m);
        for (const MSG& t : taken) PostMessageA(t.hwnd, t.message, t.wParam, t.lParam);
        return static_cast<int>(taken.size());
    }

    // The windows out of the diagram that are still alive.
    std::vector<NodeWindow*> Removed() const {
        std::vector<NodeWindow*> out;
        for (NodeWindow* w : client->Handles().LiveWindows())
            if (!client->AllNodes().Contains(w)) out.push_back(w);
        return out;
    }

    static std::vector<NodeWindow*> Children(const NodeWindow* w) {
        std::vector<NodeWindow*> c;
        for (int i = 0; i < w->children.Count(); ++i) c.push_back(w->children[i]);
        return c;
    }

    static Box BoxOf(const NodeWindow* w) { return w->Box(); }
    // As the next paint finds them: an arrangement put off is made first.
    std::vector<Box> AllBoxes() const {
        client->SettleBoxes();
        std::vector<Box> boxes;
        for (int i = 0; i < client->AllNodes().Count(); ++i) boxes.push_back(BoxOf(client->AllNodes()[i]));
        return boxes;
    }

    // Sends one notification to the node's dependents, as the host does.
    static void Notify(HostNode* node, RefMessage message, PartID part = PART_ALL) {
        node->NotifyDependents(ForeverInterval(), part, message);
    }
};

}  // namespace quillo::test
