// Hit testing and hover: the box and line under a point, at the edges of boxes and lines, the
// cursor table for every tool, modifier key and feedback state, and the hover tooltip,
// one TTM_SETTOOLINFOA per hovered box and label; driven through the client window's
// messages where a pointer would reach them.
#include "HeldKeys.h"
#include "PluginFixture.h"

#include "interaction/HitTest.h"
#include "resources/QuilloIds.h"

#include <string>

namespace quillo::test {
namespace {

class HitTestTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        OpenClientWindow(400, 300);
    }
    HitTest Hits() { return messages.Hits(*client); }
    NodeWindow* Box(HostNode* n, float left, float right, float top, float bottom) {
        NodeWindow* w = Window(n);
        SetBox(w, left, right, top, bottom);
        return w;
    }
    // The posted tooltip updates waiting in the queue, taken out of it.
    int TakeToolUpdates() {
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, client->TooltipWindow(), TTM_SETTOOLINFOA, TTM_SETTOOLINFOA, PM_REMOVE)) ++n;
        return n;
    }
};

TEST_F(HitTestTest, PointInBoxReachesTwoPixelsBeyondTheEdges) {
    HostNode* a = Node("A");
    Build();
    NodeWindow* w = Box(a, 0, 40, 0, 15);
    struct {
        int x, y;
        bool in;
    } cases[] = {{42, 17, true}, {43, 7, false}, {20, 18, false}, {-2, -2, true}, {-3, 0, false}, {20, 7, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(HitTest::PointInBox(*w, c.x, c.y), c.in) << c.x << ", " << c.y;
        EXPECT_EQ(Hits().HitBox(c.x, c.y, false), c.in ? w : nullptr) << c.x << ", " << c.y;
    }
    w->orphan = true;
    EXPECT_FALSE(HitTest::PointInBox(*w, 20, 7));
    EXPECT_EQ(Hits().HitBox(20, 7, false), nullptr);
}

TEST_F(HitTestTest, TheBoxPaintedLastWins) {
    HostNode* p = Node("P");
    HostNode* first = Node("First", p);
    HostNode* second = Node("Second", p);
    HostNode* grandchild = Node("Grandchild", first);
    HostNode* helper = Node("Helper", second, NodeKind::Helper);
    Build();
    Box(helper, 300, 340, 100, 115);
    Box(p, 0, 100, 0, 20);
    Box(first, 50, 150, 50, 70);
    Box(second, 100, 200, 50, 70);
    Box(grandchild, 60, 90, 5, 15);  // lies over its grandparent
    EXPECT_EQ(Hits().HitBox(120, 60, false), Window(second));  // later sibling over earlier
    EXPECT_EQ(Hits().HitBox(70, 10, false), Window(grandchild));
    EXPECT_EQ(Hits().HitBox(20, 10, false), Window(p));
    // A start box searches its own subtree.
    EXPECT_EQ(Hits().HitBox(120, 60, false, Window(first)), Window(first));
    EXPECT_EQ(Hits().HitBox(70, 10, false, Window(second)), nullptr);

    Window(first)->collapsed = true;
    client->NoteGeometryChanged();
    EXPECT_EQ(Hits().HitBox(70, 10, false), Window(p));  // below a collapsed box: never found
    EXPECT_EQ(Hits().HitBox(60, 60, false), Window(first));

    client->filterMask &= ~1u;  // geometry filtered out, a helper below it still found
    EXPECT_EQ(Hits().HitBox(120, 60, false), nullptr);
    EXPECT_EQ(Hits().HitBox(320, 108, false), Window(helper));
}

TEST_F(HitTestTest, LinesWithinTwoPixelsBetweenTheirEnds) {
    HostNode* p = Node("P");
    HostNode* c = Node("C", p);
    Build();
    Box(p, 80, 120, -10, 10);  // centre (100, 0)
    NodeWindow* child = Box(c, -20, 20, -10, 10);  // centre (0, 0)
    struct {
        int x, y;
        bool on;
    } cases[] = {{50, 2, true}, {50, 3, false}, {101, 0, false}, {-1, 0, false}, {0, 0, true}, {100, -2, true}};
    for (const auto& k : cases) {
        EXPECT_EQ(HitTest::PointOnLink(*child, k.x, k.y), k.on) << k.x << ", " << k.y;
        EXPECT_EQ(Hits().HitLink(k.x, k.y, false), k.on ? child : nullptr) << k.x << ", " << k.y;
    }
    // A box centred on its parent's centre has no line to be on.
    Box(c, 80, 120, -10, 10);
    EXPECT_FALSE(HitTest::PointOnLink(*child, 100, 0));
    child->orphan = true;
    Box(c, -20, 20, -10, 10);
    EXPECT_FALSE(HitTest::PointOnLink(*child, 50, 0));
    EXPECT_EQ(Hits().HitLink(50, 0, false), nullptr);
}

TEST_F(HitTestTest, LinesToTheRootsBoxAreNeverFoundAndOnlyMeasuredLinesAreTraced) {
    HostNode* top = Node("Top");
    std::vector<HostNode*> distant;
    for (int i = 0; i < 30; ++i) distant.push_back(Node("Far" + std::to_string(i), top));
    HostNode* close = Node("Close", top);
    Build();
    SetBox(client->RootWindow(), 180, 220, 0, 20);
    Box(top, 180, 220, 100, 120);  // line to the root's box passes (200, 50)
    EXPECT_EQ(Hits().HitLink(200, 50, false), nullptr);
    for (size_t i = 0; i < distant.size(); ++i) Box(distant[i], 1000.0f + 60 * i, 1040.0f + 60 * i, 500, 520);
    Box(close, 180, 220, 200, 220);
    std::string traces;
    SetDebugPrintSink([](const char* text, void* out) { *static_cast<std::string*>(out) += text; }, &traces);
    NodeWindow* found = Hits().HitLink(200, 160, false);
    SetDebugPrintSink(nullptr, nullptr);
    EXPECT_EQ(found, Window(close));
    EXPECT_EQ(traces, "\nMind=0.000000");  // the one line near the point, none of the others
}

struct CursorCase {
    const char* what;
    int tool;
    bool overBox;
    bool selected;
    bool feedback;
    int expected;
};

TEST_F(HitTestTest, CursorsByToolBoxSelectionAndFeedback) {
    HostNode* a = Node("A");
    Build();
    NodeWindow* w = Box(a, 100, 140, 100, 115);
    const CursorCase cases[] = {
        {"select on a box", TOOL_SELECT, true, false, false, IDCUR_CROSS},
        {"move on a selected box", TOOL_MOVE, true, true, false, IDCUR_MOVE},
        {"move on a box", TOOL_MOVE, true, false, false, IDCUR_CROSS},
        {"link from a selected box", TOOL_LINK, true, true, false, IDCUR_LINK_SELECTED},
        {"link on a box", TOOL_LINK, true, false, false, IDCUR_CROSS},
        {"link onto a box", TOOL_LINK, true, false, true, IDCUR_LINK_TARGET},
        {"link onto a selected box", TOOL_LINK, true, true, true, IDCUR_LINK_REFUSED},
        {"select in empty space", TOOL_SELECT, false, false, false, IDCUR_ARROW},
        {"move in empty space", TOOL_MOVE, false, false, false, IDCUR_ARROW},
        {"pan", TOOL_PAN, true, false, false, IDCUR_PAN},
        {"zoom", TOOL_ZOOM, true, false, false, IDCUR_ZOOM},
        {"no tool", TOOL_NONE, true, false, false, IDCUR_ARROW},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.what);
        client->UnlistAllSelected();
        if (c.selected) client->ListSelected(w);
        const POINT at = c.overBox ? POINT{120, 107} : POINT{300, 250};
        EXPECT_EQ(Hits().CursorIdAt(at.x, at.y, c.tool, c.feedback), c.expected);
        HCURSOR cursor = Hits().CursorAt(at.x, at.y, c.tool, c.feedback);
        EXPECT_NE(cursor, nullptr);
        EXPECT_EQ(cursor, LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(c.expected)));
    }
}

TEST_F(HitTestTest, ModifierKeysInEmptySpaceAndLinesUnderThePointer) {
    HostNode* p = Node("P");
    HostNode* c = Node("C", p);
    Build();
    Box(p, 80, 120, 0, 20);
    Box(c, 80, 120, 200, 220);  // the line runs down x = 100
    EXPECT_EQ(Hits().CursorIdAt(300, 100, TOOL_SELECT, false), IDCUR_ARROW);
    {
        HeldKey alt(VK_MENU);
        EXPECT_EQ(Hits().CursorIdAt(300, 100, TOOL_SELECT, false), IDCUR_REMOVE);
        HeldKey ctrl(VK_CONTROL);
        EXPECT_EQ(Hits().CursorIdAt(300, 100, TOOL_LINK, false), IDCUR_ADD);  // Ctrl wins over Alt
        EXPECT_EQ(Hits().CursorIdAt(100, 100, TOOL_MOVE, false), IDCUR_LINE);  // a line in empty space
    }
    EXPECT_EQ(Hits().CursorIdAt(300, 100, TOOL_PAN, false), IDCUR_PAN);
    EXPECT_EQ(Hits().CursorIdAt(100, 100, TOOL_PAN, false), IDCUR_LINE);
    // The Pan tool looks for no box: a line inside a box shows too.
    EXPECT_EQ(Hits().CursorIdAt(100, 210, TOOL_PAN, false), IDCUR_LINE);
    EXPECT_EQ(Hits().CursorIdAt(100, 210, TOOL_SELECT, false), IDCUR_CROSS);
    EXPECT_EQ(Hits().CursorIdAt(100, 100, TOOL_ZOOM, false), IDCUR_LINE);
    EXPECT_EQ(Hits().CursorIdAt(100, 100, 99, false), IDCUR_LINE);
}

TEST_F(HitTestTest, TheCursorFollowsThePointerThroughTheWindow) {
    HostNode* a = Node("A");
    Build();
    Box(a, 100, 140, 100, 115);
    client->toolMode = TOOL_SELECT;
    HWND window = client->ClientWindow();
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(120, 107));
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(IDCUR_CROSS)));
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(300, 250));
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(IDCUR_ARROW)));
}

TEST_F(HitTestTest, HoveringPostsOneToolUpdatePerBoxAndLabel) {
    HostNode* a = Node("Alpha");
    HostNode* b = Node("Beta");
    Build();
    NodeWindow* wa = Box(a, 100.5f, 140.7f, 100.2f, 115.9f);
    Box(b, 200, 240, 100, 115);
    HWND window = client->ClientWindow();
    TakeToolUpdates();
    for (int x : {110, 115, 120}) SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, 107));
    EXPECT_EQ(TakeToolUpdates(), 1);
    const RECT r = messages.Tooltip().LastRect();
    EXPECT_TRUE(r.left == 98 && r.top == 98 && r.right == 142 && r.bottom == 117) << RectText(r);
    EXPECT_EQ(messages.Tooltip().LastLabel(), "Alpha");
    // Leaving every box keeps the tool where it was.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(300, 250));
    EXPECT_EQ(TakeToolUpdates(), 0);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(220, 107));
    EXPECT_EQ(TakeToolUpdates(), 1);
    EXPECT_EQ(messages.Tooltip().LastLabel(), "Beta");
    // The same box under a new name: a new update; with material names on, its label too.
    scene().Rename(a, "Alpha Prime");
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(120, 107));
    EXPECT_EQ(TakeToolUpdates(), 1);
    EXPECT_EQ(messages.Tooltip().LastLabel(), "Alpha Prime");
    scene().SetMaterial(a, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "Wood", Color{}});
    client->showMaterialNames = true;
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(121, 107));
    EXPECT_EQ(TakeToolUpdates(), 1);
    EXPECT_EQ(messages.Tooltip().LastLabel(), "Alpha Prime(Wood)");
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(122, 107));
    EXPECT_EQ(TakeToolUpdates(), 0);
    // The record as posted: the V2 size, the client window, the label copy.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(220, 107));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, client->TooltipWindow(), TTM_SETTOOLINFOA, TTM_SETTOOLINFOA, PM_REMOVE));
    const auto* record = reinterpret_cast<const TTTOOLINFOA*>(msg.lParam);
    EXPECT_EQ(record->cbSize, static_cast<UINT>(TTTOOLINFOA_V2_SIZE));
    EXPECT_EQ(record->hwnd, window);
    EXPECT_EQ(record->uId, 0u);
    EXPECT_STREQ(record->lpszText, "Beta");
    (void)wa;
}

// A label of any script, material name included, reaches the tooltip control letter for
// letter: the ...A record's UTF-8 is what the control shows.
TEST_F(HitTestTest, TheTooltipShowsALabelOfAnyScript) {
    HostNode* a = Node("\u041a\u0443\u04311 \U0001F3A9");
    scene().SetMaterial(a, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "\u6728\u6750", Color{}});
    client->showMaterialNames = true;
    Build();
    Box(a, 100, 140, 100, 115);
    TakeToolUpdates();
    SendMessageA(client->ClientWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(120, 107));
    EXPECT_EQ(messages.Tooltip().LastLabel(), "\u041a\u0443\u04311 \U0001F3A9(\u6728\u6750)");
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, client->TooltipWindow(), TTM_SETTOOLINFOA, TTM_SETTOOLINFOA, PM_REMOVE));
    DispatchMessageA(&msg);
    wchar_t text[64] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = client->ClientWindow();
    tool.lpszText = text;
    SendMessageW(client->TooltipWindow(), TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"\u041a\u0443\u04311 \U0001F3A9(\u6728\u6750)");
}

}  // namespace
}  // namespace quillo::test
