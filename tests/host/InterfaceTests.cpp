// The core interface: harmless answers without the application's hooks, and each
// application concern handed to its hook when there is one.
#include "CoreTestSupport.h"
#include "hostcore/Application.h"

namespace coretest {
namespace {

// Calls the core interface first with empty hooks and then with a full set, and after that checks
// that scene state reads the same through the interface and the nodes as it was set. The hooks are
// shared by the whole process, and those of a test can refer to its local variables, so TearDown
// replaces them with empty ones before the base fixture cleans up. Edits are made on the Scene,
// and some are undone to see that the earlier state comes back exactly.
class InterfaceTest : public CoreTest {
protected:
    void TearDown() override {
        hostcore::SetApplicationHooks({});
        CoreTest::TearDown();
    }
    Interface* ip = GetCOREInterface();
};

TEST_F(InterfaceTest, AnswersHarmlesslyWithoutHooks) {
    hostcore::SetApplicationHooks({});
    // There is one interface object, so a pointer fetched earlier stays equal to a new one.
    EXPECT_EQ(ip, GetCOREInterface());
    EXPECT_EQ(ip->GetMainWindow(), nullptr);
    EXPECT_NE(ip->GetUIFont(), nullptr);
    EXPECT_STREQ(ip->GetDirectory(HOST_DIR_HELP), "");
    EXPECT_EQ(ip->FlyOffDelay(), 300);
    EXPECT_EQ(ip->GetRootNode(), Scene::Get().Root());
    EXPECT_TRUE(ip->GetRootNode()->IsRootNode());
    EXPECT_EQ(ip->AddPanelPage(nullptr, 101, nullptr, "Quillo", 0, 0), nullptr);
    // These calls return nothing, so the test is simply that they come back with null arguments
    // and no hook to go to.
    ip->RemovePanelPage(nullptr);
    ip->PanelMouseMessage(nullptr, WM_LBUTTONDOWN, 0, 0);
    ip->RegisterAccelerators(nullptr, nullptr);
    ip->UnregisterAccelerators(nullptr, nullptr);
    ip->RunCommand(HOST_COMMAND_NODE_PROPERTIES);
    // The counter may already have run up, so only the difference counts. A redraw is counted even
    // when no hook carries it out.
    int before = hostcore::RedrawViewportsCount();
    ip->RedrawViewports(ip->GetCurrentTime(), REDRAW_NORMAL, nullptr);
    EXPECT_EQ(hostcore::RedrawViewportsCount(), before + 1);
}

TEST_F(InterfaceTest, HandsApplicationConcernsToItsHooks) {
    std::vector<std::string> heard;
    // All hooks write to one list, so the comparison at the end checks the order of the calls as
    // well as their arguments.
    auto say = [&](std::string s) { heard.push_back(std::move(s)); };
    // Invented handles will do, because the hooks only compare them or hand them back.
    HWND fakeWindow = reinterpret_cast<HWND>(0x1234);
    HACCEL fakeTable = reinterpret_cast<HACCEL>(0x99);
    hostcore::ApplicationHooks hooks;
    hooks.mainWindow = [&] { return fakeWindow; };
    hooks.uiFont = [] { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); };
    hooks.redrawViewports = [&] { say("redraw"); };
    hooks.runCommand = [&](int c) { say("command " + std::to_string(c)); };
    hooks.directory = [](int which) { return which == HOST_DIR_HELP ? std::string("C:\\host\\help") : std::string(); };
    hooks.addPanelPage = [&](HINSTANCE, int id, DLGPROC, const char* title, LPARAM) {
        say("page " + std::to_string(id) + " " + title);
        return fakeWindow;
    };
    // The hook writes a different word for any other handle, so a wrong argument shows up in the
    // list.
    hooks.removePanelPage = [&](HWND w) { say(w == fakeWindow ? "remove page" : "remove other"); };
    hooks.panelMouseMessage = [&](HWND, UINT m, WPARAM, LPARAM) { say("mouse " + std::to_string(m)); };
    hooks.registerAccelerators = [&](HWND, HACCEL t) { say(t == fakeTable ? "register" : "register other"); };
    hooks.unregisterAccelerators = [&](HWND, HACCEL) { say("unregister"); };
    hostcore::SetApplicationHooks(hooks);

    EXPECT_EQ(ip->GetMainWindow(), fakeWindow);
    EXPECT_EQ(ip->GetUIFont(), GetStockObject(ANSI_VAR_FONT));
    EXPECT_STREQ(ip->GetDirectory(HOST_DIR_HELP), "C:\\host\\help");
    // For a directory it does not know the hook gives an empty string, and the caller gets that
    // and not null.
    EXPECT_STREQ(ip->GetDirectory(99), "");
    ip->RedrawViewports(0, REDRAW_NORMAL, nullptr);
    ip->RunCommand(HOST_COMMAND_NODE_PROPERTIES);
    EXPECT_EQ(ip->AddPanelPage(nullptr, 101, nullptr, "Quillo", 0, 0), fakeWindow);
    ip->RemovePanelPage(fakeWindow);
    ip->PanelMouseMessage(fakeWindow, WM_MOUSEMOVE, 0, 0);
    ip->RegisterAccelerators(fakeWindow, fakeTable);
    ip->UnregisterAccelerators(fakeWindow, fakeTable);
    // The getters above write nothing, so the list starts with the redraw. The command is compared
    // as the text 145, which fixes the constant's value too.
    EXPECT_EQ(heard, (std::vector<std::string>{"redraw", "command 145", "page 101 Quillo", "remove page",
                                               "mouse " + std::to_string(WM_MOUSEMOVE), "register", "unregister"}));
}

TEST_F(InterfaceTest, TheInterfaceAnswersHideFlagsTimeAndNamedSetsAsTheSceneHasThem) {
    MakeAbcd();
    Scene::Get().SetHideFlags(HIDE_LIGHTS);
    Scene::Get().SetCurrentTime(160);
    EXPECT_EQ(ip->GetHideFlags(), static_cast<DWORD>(HIDE_LIGHTS));
    EXPECT_EQ(ip->GetCurrentTime(), 160);
    Scene::Get().SetNamedSet("Lights", {Find("B")});
    Scene::Get().SetNamedSet("Props", {Find("C"), Find("D")});
    Scene::Get().SetNamedSet("Lights", {Find("D")});  // replaces, keeps its place
    EXPECT_EQ(ip->NamedSelectionSetCount(), 2);
    // The second "Lights" takes over the entry at index 0, so there are two sets and not three,
    // and the first holds D alone.
    EXPECT_STREQ(ip->NamedSelectionSetName(0), "Lights");
    EXPECT_STREQ(ip->NamedSelectionSetName(1), "Props");
    // With two sets only 0 and 1 are valid; an index past the end or below zero gives null.
    EXPECT_EQ(ip->NamedSelectionSetName(2), nullptr);
    EXPECT_EQ(ip->NamedSelectionSetName(-1), nullptr);
    EXPECT_EQ(Scene::Get().NamedSetNodes(0), std::vector<HostNode*>{Find("D")});
    EXPECT_TRUE(Scene::Get().RemoveNamedSet("Lights"));
    EXPECT_EQ(ip->NamedSelectionSetCount(), 1);
}

// Every kind evaluates to its super class and hides with its category flag.
TEST_F(InterfaceTest, NodeKindsEvaluateAndHideByCategory) {
    struct Case {
        NodeKind kind;
        SClass_ID superClass;
        DWORD hideFlag;
        const char* name;
    } cases[] = {
        {NodeKind::Geometry, GEOMOBJECT_CLASS_ID, HIDE_OBJECTS, "geometry"},
        {NodeKind::Shape, SHAPE_CLASS_ID, HIDE_SHAPES, "shape"},
        {NodeKind::Light, LIGHT_CLASS_ID, HIDE_LIGHTS, "light"},
        {NodeKind::Camera, CAMERA_CLASS_ID, HIDE_CAMERAS, "camera"},
        {NodeKind::Helper, HELPER_CLASS_ID, HIDE_HELPERS, "helper"},
        {NodeKind::SpaceWarp, WSM_OBJECT_CLASS_ID, HIDE_WSMS, "spacewarp"},
        {NodeKind::Other, SYSTEM_CLASS_ID, HIDE_SYSTEMS, "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name serves twice: for the node here and as the text that KindFromName has to read
        // below.
        HostNode* n = Make(c.name, nullptr, c.kind);
        ObjectState os = n->EvalWorldState(0, 1);
        ASSERT_NE(os.obj, nullptr);
        EXPECT_EQ(os.obj->SuperClassID(), c.superClass);
        EXPECT_EQ(hostcore::SuperClassOf(c.kind), c.superClass);
        EXPECT_EQ(hostcore::KindFromName(c.name), c.kind);
        EXPECT_EQ(n->IsHidden(0, 0), 0);
        // Only the flag of the node's own category hides it: the next line sets every bit except
        // that one and the node stays visible.
        EXPECT_EQ(n->IsHidden(c.hideFlag, 0), 1);
        EXPECT_EQ(n->IsHidden(~c.hideFlag, 0), 0);
        EXPECT_EQ(n->IsNodeHidden(0), 0);
        // The node's own flag hides it even when no category is hidden, so both queries change to
        // 1.
        n->Hide(1);
        EXPECT_EQ(n->IsHidden(0, 0), 1);
        EXPECT_EQ(n->IsNodeHidden(0), 1);
    }
    // An unknown name gives no value, and is not taken for NodeKind::Other.
    EXPECT_FALSE(hostcore::KindFromName("teapot").has_value());
}

TEST_F(InterfaceTest, MaterialsTargetsAndPostEdit) {
    MakeAbcd();
    HostNode* b = Find("B");
    EXPECT_EQ(b->GetMaterial(), nullptr);
    Scene::Get().SetMaterial(b, hostcore::MaterialDesc{Class_ID(0x99, 1), "Odd", {0.25f, 0.5f, 1.0f}});
    Material* m = b->GetMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ClassID(), Class_ID(0x99, 1));
    EXPECT_STREQ(m->GetName().data(), "Odd");
    // Green is the second of the three components given, 0.5.
    EXPECT_FLOAT_EQ(m->GetColor(0).g, 0.5f);
    Scene::Get().SetMaterial(b, std::nullopt);
    // The pointer in m is kept on purpose: undo must bring back the same object, so the scene has
    // to keep a removed material alive while it can still be undone.
    EXPECT_EQ(b->GetMaterial(), nullptr);
    UndoManager::Get().Undo();
    EXPECT_EQ(b->GetMaterial(), m);  // the same material, the same address

    HostNode* c = Find("C");
    HostNode* d = Find("D");
    Scene::Get().SetTarget(b, c);
    Scene::Get().SetTarget(d, c);  // both look at c; c names back the one that looked first
    EXPECT_EQ(d->GetTarget(), c);
    EXPECT_EQ(b->GetTarget(), c);
    EXPECT_EQ(c->GetTargetingNode(), b);
    // The lookers are listed in the order in which they were set, and the targeting node is the
    // first of them.
    EXPECT_EQ(c->Lookers(), (std::vector<HostNode*>{b, d}));
    Scene::Get().SetTarget(b, nullptr);  // the next looker is named back
    EXPECT_EQ(c->GetTargetingNode(), d);
    UndoManager::Get().Undo();  // and b again, in its place
    EXPECT_EQ(c->Lookers(), (std::vector<HostNode*>{b, d}));
    // The undo before gave b its target back, so this one reaches the step before it and takes
    // away d's.
    UndoManager::Get().Undo();
    EXPECT_EQ(b->GetTarget(), c);
    EXPECT_EQ(c->GetTargetingNode(), b);
    EXPECT_EQ(d->GetTarget(), nullptr);
    // Sets d's target again, so that the delete has two lookers to clear.
    Scene::Get().SetTarget(d, c);
    Scene::Get().DeleteNode(c);
    EXPECT_EQ(b->GetTarget(), nullptr);
    EXPECT_EQ(d->GetTarget(), nullptr);
    // One undo restores the node, both targets and the order of the lookers, so deleting is a
    // single step.
    UndoManager::Get().Undo();
    EXPECT_EQ(b->GetTarget(), c);
    EXPECT_EQ(c->Lookers(), (std::vector<HostNode*>{b, d}));

    b->PostEdit();
    b->PostEdit();
    // Each call is counted; two in a row are not merged into one.
    EXPECT_EQ(b->PostEditCount(), 2);
    CStr cls;
    b->GetClassName(cls);
    // Only the presence of a class name is required, not its text.
    EXPECT_GT(cls.Length(), 0);
}

}  // namespace
}  // namespace coretest
