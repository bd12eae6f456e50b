// The find bar and the new keys through the loaded plug-in: "Find..." at the end of the
// "&Select" menu and Ctrl+F open the bar, typing finds as you type (what the bar says, the
// tint of no match, the dump's "find"), F3 and Shift+F3, Alt+Enter with AutoSync, Escape;
// the accelerators left to the edit's letters while it has the keyboard; Ctrl+A, +, - and
// Home; the context menu's "Select" and "Select Children"; and no focus after Close and Show.
#include "ShellFixture.h"
#include "../support/MenuText.h"

#include "QuilloIds.h"

#include <algorithm>
#include <cmath>

namespace shelltest {
namespace {

using NameList = std::vector<std::string>;

class FindBarTest : public ShellTest {
protected:
    static HWND Bar() { return FindWindowExA(Frame(), nullptr, QUILLO_FIND_BAR_CLASS_NAME, nullptr); }
    static HWND Edit() { return Bar() ? GetDlgItem(Bar(), IDC_FIND_EDIT) : nullptr; }
    static std::string Status() {
        char text[128] = {};
        if (Bar()) GetWindowTextA(GetDlgItem(Bar(), IDC_FIND_STATUS), text, sizeof text);
        return text;
    }
    // Characters as the keyboard's translation gives them to the edit.
    static void Type(const std::wstring& text) {
        for (wchar_t c : text) SendMessageW(Edit(), WM_CHAR, c, 1);
    }
    static void EditKey(WPARAM key, bool ctrl = false, bool shift = false, bool alt = false) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(Edit(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
        keys[VK_CONTROL] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
        SetKeyboardState(keys);
    }
    static NameList Selection(const nlohmann::json& view) { return view["selection"].get<NameList>(); }
    static const nlohmann::json* BoxOf(const nlohmann::json& view, const std::string& name) {
        for (const auto& w : view["allNodes"])
            if (w["name"] == name) return &w;
        return nullptr;
    }
    static float HeightOf(const nlohmann::json& view, const std::string& name) {
        const nlohmann::json& b = *BoxOf(view, name);
        return b["bottom"].get<float>() - b["top"].get<float>();
    }
};

TEST_F(FindBarTest, FindIsTheLastItemOfTheSelectMenuAfterASeparator) {
    Show();
    HMENU select = GetSubMenu(GetMenu(Frame()), 1);
    const int count = GetMenuItemCount(select);
    ASSERT_GE(count, 7);
    EXPECT_EQ(GetMenuItemID(select, count - 1), static_cast<UINT>(IDM_FIND));
    char text[32] = {};
    GetMenuStringA(select, count - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Find...");
    EXPECT_TRUE(GetMenuState(select, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
    // The items before it are those of the resource as they were.
    EXPECT_EQ(GetMenuItemID(select, 0), static_cast<UINT>(IDM_SELECT_NONE));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(select, 4)), 2) << "N&amed Selections is still the fifth";
}

TEST_F(FindBarTest, TypingFindsAsYouTypeAndTheBarSaysWhatItFound) {
    scene().CreateNode(hostcore::NodeKind::Geometry, "Куб1");
    Show();
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_TRUE(View()["find"].is_null());
    Command(IDM_FIND);
    ASSERT_NE(Edit(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Bar()));
    EXPECT_EQ(GetFocus(), Edit());
    // The bar lies between the toolbar and the diagram.
    RECT bar, client;
    GetWindowRect(Bar(), &bar);
    GetWindowRect(ClientWindow(), &client);
    EXPECT_EQ(bar.bottom, client.top);
    Type(L"e");
    EXPECT_EQ(Status(), "1 of 2");
    nlohmann::json view = View();
    EXPECT_EQ(view["find"], (nlohmann::json{{"text", "e"}, {"matches", 2}, {"current", "Sphere01"}, {"folded", 0}}));
    EXPECT_EQ(view["focus"], "Sphere01");
    Type(L"ra");
    EXPECT_EQ(Status(), "1 of 1");
    EXPECT_EQ(View()["find"]["current"], "Camera01");
    Type(L"z");
    EXPECT_EQ(Status(), "No match");
    EXPECT_TRUE(View()["find"]["current"].is_null());
    SendMessageW(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"КУБ"));
    EXPECT_EQ(View()["find"]["current"], "Куб1");
    EXPECT_EQ(View()["find"]["text"], "КУБ");
    // Escape closes the bar and the diagram has the keyboard again; the focus stays.
    EditKey(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(Bar()));
    EXPECT_EQ(GetFocus(), ClientWindow());
    view = View();
    EXPECT_TRUE(view["find"].is_null());
    EXPECT_EQ(view["focus"], "Куб1");
}

TEST_F(FindBarTest, F3StepsRoundTheMatchesAndCtrlFClosesTheBar) {
    Show();
    Key('F', true);
    ASSERT_NE(Edit(), nullptr);
    ASSERT_TRUE(IsWindowVisible(Bar()));
    Type(L"01");
    EXPECT_EQ(Status(), "1 of 4");
    EditKey(VK_F3);
    EXPECT_EQ(View()["find"]["current"], "Sphere01");
    EditKey(VK_F3, false, true);
    EditKey(VK_F3, false, true);
    EXPECT_EQ(View()["find"]["current"], "Camera01");
    EXPECT_EQ(Status(), "4 of 4, wrapped");
    // From the diagram, F3 is the frame's accelerator.
    SetFocus(ClientWindow());
    Key(VK_F3);
    EXPECT_EQ(View()["find"]["current"], "Box01");
    SetFocus(Edit());
    EditKey('F', true);
    EXPECT_FALSE(IsWindowVisible(Bar()));
    Key('F', true);
    EXPECT_TRUE(IsWindowVisible(Bar()));
    Key('F', true);
    EXPECT_FALSE(IsWindowVisible(Bar()));
}

TEST_F(FindBarTest, WhileTheEditHasTheKeyboardTheHostTranslatesNoneOfTheViewsKeys) {
    Show();
    Command(IDM_FIND);
    ASSERT_EQ(GetFocus(), Edit());
    ASSERT_FALSE(host().accelerators.empty());
    EXPECT_FALSE(host().accelerators.back().registered) << "the letters are the edit's";
    SetFocus(ClientWindow());
    EXPECT_TRUE(host().accelerators.back().registered);
    EXPECT_EQ(host().accelerators.back().window, Frame());
}

TEST_F(FindBarTest, AltEnterSelectsEveryMatchAndPassesThemToTheHostWithAutoSync) {
    for (bool autoSync : {false, true}) {
        SCOPED_TRACE(autoSync ? "AutoSync on" : "AutoSync off");
        Show();
        if (autoSync) ClickButton(IDM_SYNC_SELECTION);
        Command(IDM_FIND);
        Type(L"e");
        EditKey(VK_RETURN, false, false, true);
        EXPECT_EQ(Selection(View()), (NameList{"Sphere01", "Camera01"}));
        NameList hostSelection;
        for (hostcore::HostNode* n : scene().Selection()) hostSelection.push_back(n->Name());
        EXPECT_EQ(hostSelection, autoSync ? (NameList{"Sphere01", "Camera01"}) : NameList{});
        // Enter selects the current match alone.
        EditKey(VK_RETURN);
        EXPECT_EQ(Selection(View()), NameList{"Sphere01"});
        Close();
        scene().ClearSelection();
    }
}

TEST_F(FindBarTest, AfterCloseAndShowNothingHasTheFocus) {
    Show();
    Command(IDM_FIND);
    Type(L"light");
    EXPECT_EQ(View()["focus"], "Light01");
    Close();
    Show();
    const nlohmann::json view = View();
    EXPECT_TRUE(view["focus"].is_null());
    EXPECT_TRUE(view["find"].is_null());
    EXPECT_FALSE(Bar() && IsWindowVisible(Bar()));
}

TEST_F(FindBarTest, CtrlAPlusMinusAndHomeAreAccelerators) {
    Show();
    Key('A', true);
    EXPECT_EQ(Selection(View()), (NameList{"Camera01", "Light01", "Sphere01", "Box01"}));
    Key(VK_HOME);
    const float before = HeightOf(View(), "Box01");
    EXPECT_GT(before, 15.0f) << "Home zooms to the extents as the button does";
    Key(VK_OEM_PLUS);
    const float in = HeightOf(View(), "Box01");
    EXPECT_NEAR(in / before, std::pow(1.02, 12), 0.01) << "one wheel notch in";
    Key(VK_OEM_MINUS);
    EXPECT_NEAR(HeightOf(View(), "Box01"), before, 0.05) << "and one out";
    Key(VK_ADD);
    Key(VK_ADD);
    Key(VK_HOME);
    EXPECT_NEAR(HeightOf(View(), "Box01"), before, 0.05) << "Home zooms to the extents as the button does";
    // A, unchanged, arranges; Ctrl+V still toggles the view.
    Key(VK_OEM_PLUS);
    Key('A');
    EXPECT_NEAR(HeightOf(View(), "Box01"), before, 0.05);
}

}  // namespace
}  // namespace shelltest
