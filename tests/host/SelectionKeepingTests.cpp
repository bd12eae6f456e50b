// What the host does with the selection around deletions, their undo and redo, and
// hiding or freezing; and the registry of host-wide notifications.
#include "CoreTestSupport.h"

#include "hostcore/Application.h"

namespace coretest {
namespace {

TEST_F(CoreTest, UndoAndRedoGiveTheSelectionBackToTheNodesTheyBringBack) {
    MakeAbcd();
    HostNode* b = Scene::Get().FindByName("B");
    HostNode* d = Scene::Get().FindByName("D");
    Scene::Get().Select({b, d}, true);
    // One hold around both deletions makes them a single undo entry, so the one Undo below brings
    // back B and D together.
    theHold.Begin();
    Scene::Get().DeleteNode(b);
    Scene::Get().DeleteNode(d);
    theHold.Accept("Delete");
    EXPECT_TRUE(Scene::Get().Selection().empty());
    // Made after the deletion, so the log holds only what the undo sends.
    Recorder rec;
    rec.WatchAll();
    rec.Watch(b);
    rec.Watch(d);
    ASSERT_TRUE(UndoManager::Get().Undo());
    // Selected before its parent hears of it, so whoever follows the parent finds it selected.
    EXPECT_EQ(rec.Take(), (Log{"D:select", "Scene Root:link", "B:select", "A:link"}));
    // The undo runs backwards, D before B as the log shows, yet the selection must list b first,
    // as it was before the deletion. Comparing pointers also requires the same node objects to
    // come back, not copies.
    EXPECT_EQ(Scene::Get().Selection(), (std::vector<HostNode*>{b, d}));
    ASSERT_TRUE(UndoManager::Get().Redo());
    EXPECT_TRUE(Scene::Get().Selection().empty());
    ASSERT_TRUE(UndoManager::Get().Undo());
    EXPECT_EQ(Scene::Get().Selection(), (std::vector<HostNode*>{b, d})) << "each undo of the deletion";
}

TEST_F(CoreTest, AnUndoneCreationRedoneComesBackAsSelectedAsItWent) {
    MakeAbcd();
    HostNode* e = Scene::Get().CreateNode(NodeKind::Light, "E");
    Scene::Get().Select({e}, true);
    Scene::Get().Select({Scene::Get().FindByName("A")}, true);  // an entry of its own: not the creation's
    ASSERT_TRUE(UndoManager::Get().Undo());
    // e is read while its creation is undone, so the node must outlive its removal from the scene.
    EXPECT_FALSE(e->IsSelected());
    ASSERT_TRUE(UndoManager::Get().Redo());
    EXPECT_TRUE(e->IsSelected());
    // The second pass sends e away deselected, so a redo that selected the node regardless would
    // fail here.
    Scene::Get().Select({e}, false);
    ASSERT_TRUE(UndoManager::Get().Undo());
    ASSERT_TRUE(UndoManager::Get().Redo());
    EXPECT_FALSE(e->IsSelected());
}

TEST_F(CoreTest, HidingOrFreezingANodeDeselectsItWithItsNotice) {
    struct Case {
        const char* what;
        void (Scene::*change)(HostNode*, bool);
    } cases[] = {{"hide", &Scene::SetHidden}, {"freeze", &Scene::SetFrozen}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from a fresh scene, so c is looked up again after the reset.
        Scene::Get().Reset();
        MakeAbcd();
        HostNode* c = Scene::Get().FindByName("C");
        Scene::Get().Select({c}, true);
        Recorder rec;
        // Watching starts after the Select call, so the C:select expected below can only come from
        // the hiding or freezing.
        rec.WatchAll();
        (Scene::Get().*k.change)(c, true);
        EXPECT_EQ(rec.Take(), (Log{"C:select", "C:change"}));
        EXPECT_FALSE(c->IsSelected());
        // Undo gives the flag back, not the selection.
        ASSERT_TRUE(UndoManager::Get().Undo());
        EXPECT_FALSE(c->IsSelected());
        EXPECT_EQ(rec.Take(), (Log{"C:change"}));
    }
}

struct Heard {
    std::vector<int> codes;
    int unregisterOther = 0;
};

// param is the pointer given at registration and is cast unchecked, so Listen may only be
// registered with a Heard.
void Listen(void* param, NotifyInfo* info) { static_cast<Heard*>(param)->codes.push_back(info->code); }

TEST(HostNotifications, RegisteredProceduresHearTheirCodeUntilTheyLetGo) {
    Heard first, second;
    ASSERT_EQ(RegisterNotification(Listen, &first, NOTIFY_SYSTEM_SHUTDOWN), 1);
    EXPECT_EQ(RegisterNotification(Listen, &first, NOTIFY_SYSTEM_SHUTDOWN), 0) << "once per procedure and parameter";
    ASSERT_EQ(RegisterNotification(Listen, &second, NOTIFY_SYSTEM_SHUTDOWN), 1);
    hostcore::BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN + 1);
    EXPECT_TRUE(first.codes.empty());
    hostcore::BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    // Exactly one code shows that the refused second registration left no duplicate call behind.
    EXPECT_EQ(first.codes, std::vector<int>{NOTIFY_SYSTEM_SHUTDOWN});
    EXPECT_EQ(second.codes, std::vector<int>{NOTIFY_SYSTEM_SHUTDOWN});
    EXPECT_EQ(UnRegisterNotification(Listen, &first, NOTIFY_SYSTEM_SHUTDOWN), 1);
    EXPECT_EQ(UnRegisterNotification(Listen, &first, NOTIFY_SYSTEM_SHUTDOWN), 0);
    hostcore::BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    EXPECT_EQ(first.codes.size(), 1u);
    EXPECT_EQ(second.codes.size(), 2u);
    // second is a local and the registry is host-wide: left registered, a later broadcast would
    // write to a dead object.
    UnRegisterNotification(Listen, &second, NOTIFY_SYSTEM_SHUTDOWN);
}

// A procedure that unregisters another while the broadcast runs: the other is not called.
TEST(HostNotifications, AProcedureLetGoOfDuringTheBroadcastIsNotCalled) {
    // Static, so that the lambda can reach it without a capture; only a captureless lambda
    // converts to a plain procedure pointer.
    static Heard later;
    later.codes.clear();
    auto dropLater = [](void*, NotifyInfo*) { UnRegisterNotification(Listen, &later, NOTIFY_SYSTEM_SHUTDOWN); };
    // Registered ahead of Listen, because later stays empty only if dropLater runs first.
    ASSERT_EQ(RegisterNotification(dropLater, nullptr, NOTIFY_SYSTEM_SHUTDOWN), 1);
    ASSERT_EQ(RegisterNotification(Listen, &later, NOTIFY_SYSTEM_SHUTDOWN), 1);
    hostcore::BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    EXPECT_TRUE(later.codes.empty());
    // The broadcast has already removed Listen, which leaves only dropLater to let go.
    UnRegisterNotification(dropLater, nullptr, NOTIFY_SYSTEM_SHUTDOWN);
}

}  // namespace
}  // namespace coretest
