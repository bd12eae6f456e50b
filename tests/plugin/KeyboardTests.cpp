// The keyboard in the diagram, through the client window's messages: the arrows walk the
// tree from the focused box (ends of the lists, collapsed boxes, the root never reached, the
// box kept on screen), Enter and Ctrl+Enter select as a click and Ctrl+click do, a click
// gives a box the focus, selection commands leave it, a box leaving the diagram takes it
// along, and the focus rectangle is drawn only while the window has the keyboard focus.
#include "PaintSupport.h"

#include "commands/NodeEdits.h"
#include "interaction/KeyboardWalk.h"
#include "interaction/ToolMode.h"

namespace quillo::test {
namespace {

std::string NameOf(const NodeWindow* w) { return w && w->node ? w->node->GetName() : "<none>"; }

class KeyboardTest : public PaintTest {
protected:
    // root -> A -> (A1, A2 -> A2a, A3), root -> B -> B1, root -> C
    void SetUp() override {
        PaintTest::SetUp();
        HostNode* a = Node("A");
        Node("A1", a);
        Node("A2a", Node("A2", a));
        Node("A3", a);
        Node("B1", Node("B"));
        Node("C");
        Build();
        SetFocus(client->ClientWindow());
    }
    void TearDown() override {
        SetModifiers(false, false);
        PaintTest::TearDown();
    }

    NodeWindow* Named(const std::string& name) { return Window(scene().FindByName(name)); }

    // The thread's view of Ctrl and Shift, as a key message reads them.
    static void SetModifiers(bool ctrl, bool shift) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    void Key(WPARAM key, bool ctrl = false) {
        SetModifiers(ctrl, false);
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
        SendMessageA(client->ClientWindow(), WM_KEYDOWN, key, scan | 1);
        SendMessageA(client->ClientWindow(), WM_KEYUP, key, scan | 1 | (3LL << 30));
        SetModifiers(false, false);
    }

    void Click(const NodeWindow* w) {
        const PointF c = w->Box().Centre();
        const LPARAM at = MAKELPARAM(static_cast<int>(c.x), static_cast<int>(c.y));
        SendMessageA(client->ClientWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(client->ClientWindow(), WM_LBUTTONUP, 0, at);
    }

    std::vector<std::string> Selection() const {
        std::vector<std::string> names;
        for (int i = 0; i < client->Selection().Count(); ++i) names.push_back(NameOf(client->Selection()[i]));
        return names;
    }
};

TEST_F(KeyboardTest, TheArrowsWalkTheTreeAndStopAtTheEnds) {
    const struct {
        const char* from;  // "" for no focused box
        WPARAM key;
        const char* to;
    } steps[] = {
        {"", VK_DOWN, "A"},      {"", VK_RIGHT, "A"},     {"A", VK_DOWN, "A1"},   {"A1", VK_DOWN, "A1"},
        {"A1", VK_LEFT, "A1"},   {"A1", VK_RIGHT, "A2"},  {"A2", VK_DOWN, "A2a"}, {"A2a", VK_UP, "A2"},
        {"A2", VK_RIGHT, "A3"},  {"A3", VK_RIGHT, "A3"},  {"A3", VK_UP, "A"},     {"A", VK_UP, "A"},
        {"A", VK_RIGHT, "B"},    {"B", VK_RIGHT, "C"},    {"C", VK_RIGHT, "C"},   {"C", VK_LEFT, "B"},
        {"B", VK_LEFT, "A"},     {"A", VK_LEFT, "A"},     {"C", VK_DOWN, "C"},    {"B1", VK_UP, "B"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.from) + " key " + std::to_string(s.key));
        client->SetFocusBox(*s.from ? Named(s.from) : nullptr);
        Key(s.key);
        EXPECT_EQ(NameOf(client->FocusBox()), s.to);
    }
}

TEST_F(KeyboardTest, ACollapsedBoxHasNoChildrenForTheWalkAndTheRootIsNeverReached) {
    SetCollapsed(*Named("A"), true);
    client->SetFocusBox(Named("A"));
    Key(VK_DOWN);
    EXPECT_EQ(NameOf(client->FocusBox()), "A");
    client->SetFocusBox(client->RootWindow());
    EXPECT_EQ(client->FocusBox(), nullptr) << "the root's box is never focused";
    EXPECT_EQ(WalkTarget(*client, Named("B"), WalkStep::Parent), nullptr);
}

TEST_F(KeyboardTest, EnterSelectsTheFocusedBoxAsAClickAndCtrlEnterAddsIt) {
    DiagramSelection(*client).AddToSelection(Named("C"), false);
    client->SetFocusBox(Named("A2"));
    Key(VK_RETURN);
    EXPECT_EQ(Selection(), std::vector<std::string>{"A2"});
    Key(VK_RIGHT);
    Key(VK_RETURN, true);
    EXPECT_EQ(Selection(), (std::vector<std::string>{"A2", "A3"}));
    // Space is the mouse tools' key: it selects nothing.
    Key(VK_SPACE);
    EXPECT_EQ(Selection(), (std::vector<std::string>{"A2", "A3"}));
    EXPECT_EQ(NameOf(client->FocusBox()), "A3");
}

TEST_F(KeyboardTest, AClickGivesTheFocusSelectionCommandsLeaveItAndABoxLeavingTakesItAlong) {
    SetToolMode(*client, TOOL_SELECT);
    Click(Named("B1"));
    EXPECT_EQ(NameOf(client->FocusBox()), "B1");
    EXPECT_EQ(GetFocus(), client->ClientWindow());
    DiagramSelection selection(*client);
    selection.SelectAll();
    selection.SelectNone(true);
    selection.InvertSelection(1);
    EXPECT_EQ(NameOf(client->FocusBox()), "B1");
    scene().DeleteNode(scene().FindByName("B1"));
    EXPECT_EQ(client->FocusBox(), nullptr);
    Key(VK_DOWN);
    EXPECT_EQ(NameOf(client->FocusBox()), "A") << "with no focus the walk starts at the top";
}

TEST_F(KeyboardTest, TheFocusedBoxIsKeptOnScreen) {
    ViewTransform(*client).PanBy(0, -1000, true);
    client->SetFocusBox(Named("A2"));
    Key(VK_DOWN);
    const Box b = Named("A2a")->Box();
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.bottom, kHeight);
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, kWidth);
}

TEST_F(KeyboardTest, TheFocusRectangleIsDrawnOnlyWhileTheDiagramHasTheKeyboard) {
    NodeWindow* b = Named("B");
    client->SetFocusBox(b);
    const RECT ring{static_cast<int>(b->Box().left) - 7, static_cast<int>(b->Box().top) - 7,
                    static_cast<int>(b->Box().right) + 7, static_cast<int>(b->Box().top) - 3};
    auto blackAbove = [&] {
        Canvas canvas(kWidth, kHeight);
        Paint(canvas);
        return canvas.Count(ring, RGB(0, 0, 0));
    };
    EXPECT_GT(blackAbove(), 0);
    SetFocus(frame);
    EXPECT_EQ(blackAbove(), 0);
    Validate();
    SetFocus(client->ClientWindow());
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(client->ClientWindow(), &update, FALSE)) << "taking the keyboard repaints the mark";
    EXPECT_LE(update.left, ring.left);
    EXPECT_GE(update.right, ring.right);
}

}  // namespace
}  // namespace quillo::test
