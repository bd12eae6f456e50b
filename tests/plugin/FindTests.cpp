// Finding boxes by name: case folding of every script, the matches of LabelFinder (case,
// scripts, places in the label, the diagram's order, filtered boxes, folded ones), its
// narrowing against a search from scratch on random texts, and the find session's steps
// (wrapping both ways, revealing folded matches, selecting the matches with and without
// AutoSync, the view brought to the current match).
#include "PaintSupport.h"

#include "base/CaseFold.h"
#include "commands/NodeEdits.h"
#include "find/FindSession.h"
#include "find/LabelFinder.h"
#include "render/BoxAppearance.h"
#include "render/BoxMarks.h"
#include "resources/QuilloIds.h"
#include "selection/DisplayFilter.h"

#include <random>

namespace quillo::test {
namespace {

using Names = std::vector<std::string>;

std::string NameOf(const NodeWindow* w) { return w && w->node ? w->node->GetName() : "<none>"; }

TEST(CaseFoldTest, EveryScriptFoldsToOneCase) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Box01", "box01"},
        {"КУБ1 Куб", "куб1 куб"},                      // Cyrillic
        {"ΣΊΣΥΦΟΣ σίσυφος", "σίσυφοσ σίσυφοσ"},  // Greek, final sigma too
        {"WÜRFEL Ærø", "würfel ærø"},                  // Latin-1
        {"Ǆ ǅ ǆ", "ǆ ǆ ǆ"},                            // title case
        {"\xE2\x84\xAA" "elvin", "kelvin"},          // the Kelvin sign
        {"ẞ", "ß"},                                    // capital sharp s keeps one character
        {"ԱՐԵՎ", "արեվ"},                              // Armenian
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},      // Deseret, outside the BMP
        {"中国菜 🙂", "中国菜 🙂"},                     // no case
        {"a\xFF" "B\xC3", "a\xFF" "b\xC3"},            // bytes that are no UTF-8 stay as they are
    };
    for (const auto& c : cases) EXPECT_EQ(Folded(c.text), c.folded) << c.text;
    EXPECT_EQ(FoldCase(U'Σ'), U'σ');
    EXPECT_EQ(FoldCase(U'ς'), U'σ');
    EXPECT_EQ(FoldCase(U'σ'), U'σ');
    EXPECT_EQ(FoldCase(U'7'), U'7');
}

class FindTest : public PaintTest {
protected:
    // root -> Box01 -> (Куб1, Σίσυφος, Light01 -> Würfel), root -> Camera01 -> 中国菜,
    // root -> box02.
    void SetUp() override {
        PaintTest::SetUp();
        HostNode* box = Node("Box01");
        Node("Куб1", box);
        Node("Σίσυφος", box);
        HostNode* light = Node("Light01", box, NodeKind::Light);
        Node("Würfel", light);
        HostNode* camera = Node("Camera01", nullptr, NodeKind::Camera);
        Node("中国菜", camera);
        Node("box02");
        Build();
    }

    Names Matches(LabelFinder& finder) {
        Names names;
        for (int i = 0; i < finder.Count(); ++i) names.push_back(NameOf(finder.Match(i)));
        return names;
    }

    Names Find(const std::string& text) {
        LabelFinder finder(*client);
        finder.Search(text);
        return Matches(finder);
    }

    NodeWindow* Named(const std::string& name) { return Window(scene().FindByName(name)); }
};

TEST_F(FindTest, AMatchHoldsTheTextInAnyCaseAnywhereInItsLabelInTheDiagramsOrder) {
    const struct {
        const char* text;
        Names matches;
    } cases[] = {
        {"box", {"Box01", "box02"}},                              // at the start, either case
        {"BOX0", {"Box01", "box02"}},
        {"01", {"Box01", "Light01", "Camera01"}},                 // at the end, parents first
        {"amer", {"Camera01"}},                                   // in the middle
        {"КУБ", {"Куб1"}},                                        // Cyrillic
        {"куб1", {"Куб1"}},
        {"ΣΊΣΥΦΟΣ", {"Σίσυφος"}},                                 // final sigma
        {"WÜR", {"Würfel"}},
        {"国", {"中国菜"}},
        {"o", {"Box01", "box02"}},                                // Latin o is not Greek omicron
        {"xyz", {}},                                              // no match
        {"", {}},                                                 // nothing typed
        {"Box01 ", {}},                                           // a label holds no blank here
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.text), c.matches) << c.text;
}

TEST_F(FindTest, ABoxOfAHiddenCategoryIsNoMatchButItsChildrenAre) {
    DisplayFilter(*client).SetFilter(IDM_FILTER_LIGHTS, false, false);
    EXPECT_EQ(Find("01"), (Names{"Box01", "Camera01"}));
    EXPECT_EQ(Find("würfel"), (Names{"Würfel"}));
    // The filter changed while the finder lives: the text is looked for afresh.
    LabelFinder finder(*client);
    finder.Search("01");
    DisplayFilter(*client).SetFilter(IDM_FILTER_LIGHTS, true, false);
    finder.Search("01");
    EXPECT_EQ(Matches(finder), (Names{"Box01", "Light01", "Camera01"}));
}

TEST_F(FindTest, MaterialNamesAreLabelsTooWhileShown) {
    scene().SetMaterial(scene().FindByName("box02"),
                        hostcore::MaterialDesc(STANDARD_MATERIAL_CLASS_ID, "Wood", Color{0.5f, 0.3f, 0.1f}));
    EXPECT_EQ(Find("wood"), Names{});
    client->showMaterialNames = true;
    EXPECT_EQ(Find("wood"), Names{"box02"});
}

TEST_F(FindTest, FoldedMatchesAreMatchesAndCounted) {
    SetCollapsed(*Named("Box01"), true);
    LabelFinder finder(*client);
    finder.Search("01");
    EXPECT_EQ(Matches(finder), (Names{"Box01", "Light01", "Camera01"}));
    EXPECT_EQ(finder.FoldedCount(), 1);
    EXPECT_FALSE(finder.IsFolded(0));
    EXPECT_TRUE(finder.IsFolded(1));
    // A fold inside a fold counts its matches once.
    SetCollapsed(*Named("Light01"), true);
    finder.Search("l");
    EXPECT_EQ(Matches(finder), (Names{"Light01", "Würfel"}));
    EXPECT_EQ(finder.FoldedCount(), 2);
    SetCollapsed(*Named("Box01"), false);
    EXPECT_EQ(finder.FoldedCount(), 1) << "Würfel stays folded into Light01";
    EXPECT_FALSE(finder.IsFolded(0));
    EXPECT_TRUE(finder.IsFolded(1));
}

TEST_F(FindTest, TheCopyIsMadeAgainWhenTheTreeOrALabelChanges) {
    LabelFinder finder(*client);
    finder.Search("teapot");
    EXPECT_EQ(finder.Count(), 0);
    EXPECT_FALSE(finder.Stale());
    scene().Rename(scene().FindByName("box02"), "Teapot01");
    EXPECT_TRUE(finder.Stale());
    finder.Search("teapot");
    EXPECT_EQ(Matches(finder), Names{"Teapot01"});
    scene().CreateNode(NodeKind::Geometry, "teapot02", scene().FindByName("Camera01"));
    finder.Search("teapot");
    EXPECT_EQ(Matches(finder), (Names{"teapot02", "Teapot01"}));
    scene().DeleteNode(scene().FindByName("Teapot01"));
    finder.Search("teapot");
    EXPECT_EQ(Matches(finder), Names{"teapot02"});
    // Moving and folding boxes keeps the copy.
    ViewTransform(*client).PanBy(10, 10, true);
    SetCollapsed(*Named("Box01"), true);
    EXPECT_FALSE(finder.Stale());
}

// A text typed, added to, cut back and replaced at random, over random labels of mixed
// case and script: the matches found by narrowing the previous ones are those a search from
// scratch finds, and both are those a plain test of every box in the diagram's order gives.
TEST_F(FindTest, NarrowingFindsWhatASearchFromScratchFinds) {
    std::mt19937 random(4242);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const letters[] = {"a", "A", "b", "B", "к", "К", "у", "У", "σ", "ς", "Σ", "0", "1"};
    auto word = [&](int length) {
        std::string w;
        for (int i = 0; i < length; ++i) w += letters[pick(13)];
        return w;
    };
    for (int round = 0; round < 3; ++round) {
        scene().Reset();
        std::vector<HostNode*> nodes;
        for (int i = 0; i < 300; ++i) {
            HostNode* parent = nodes.empty() || pick(5) == 0 ? nullptr : nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
            nodes.push_back(Node(word(1 + pick(8)) + std::to_string(i), parent, pick(4) ? NodeKind::Geometry : NodeKind::Light));
        }
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        Build();
        if (round == 2) DisplayFilter(*client).SetFilter(IDM_FILTER_LIGHTS, false, false);
        LabelFinder typed(*client);
        std::string text;
        for (int step = 0; step < 60; ++step) {
            switch (pick(4)) {
                case 0:
                    if (!text.empty()) text.pop_back();
                    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
                    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
                    break;
                case 1:
                    text = word(1 + pick(2));
                    break;
                default:
                    text += letters[pick(13)];
                    break;
            }
            SCOPED_TRACE("text " + text);
            typed.Search(text);
            LabelFinder fresh(*client);
            fresh.Search(text);
            Names plain;
            const std::string folded = Folded(text);
            std::vector<const NodeWindow*> stack{client->RootWindow()};
            while (!stack.empty()) {
                const NodeWindow* w = stack.back();
                stack.pop_back();
                if (w != client->RootWindow() && !folded.empty() && client->IsShown(*w) &&
                    Folded(w->node->GetName()).find(folded) != std::string::npos)
                    plain.push_back(NameOf(w));
                for (int i = w->children.Count() - 1; i >= 0; --i) stack.push_back(w->children[i]);
            }
            ASSERT_EQ(Matches(typed), plain);
            ASSERT_EQ(Matches(fresh), plain);
        }
    }
}

class FindSessionTest : public FindTest {
protected:
    Names Selection() const {
        Names names;
        for (int i = 0; i < client->Selection().Count(); ++i) names.push_back(NameOf(client->Selection()[i]));
        return names;
    }
};

TEST_F(FindSessionTest, StepsGoRoundTheEndsBothWaysFromTheFocusedBox) {
    FindSession find(*client);
    find.SetText("01");
    EXPECT_EQ(NameOf(find.Current()), "Box01");
    EXPECT_EQ(find.Status(), "1 of 3");
    const struct {
        bool forward;
        const char* current;
        bool wrapped;
        const char* status;
    } steps[] = {
        {true, "Light01", false, "2 of 3"},  {true, "Camera01", false, "3 of 3"},
        {true, "Box01", true, "1 of 3, wrapped"}, {false, "Camera01", true, "3 of 3, wrapped"},
        {false, "Light01", false, "2 of 3"},
    };
    for (const auto& s : steps) {
        if (s.forward)
            find.Next();
        else
            find.Previous();
        EXPECT_EQ(NameOf(find.Current()), s.current);
        EXPECT_EQ(NameOf(client->FocusBox()), s.current) << "the current match has the focus";
        EXPECT_EQ(find.Wrapped(), s.wrapped);
        EXPECT_EQ(find.Status(), s.status);
    }
    // The focus moved on (a click, the keyboard): the steps go from there.
    client->SetFocusBox(Named("Σίσυφος"));
    find.Next();
    EXPECT_EQ(NameOf(find.Current()), "Light01");
    client->SetFocusBox(Named("Σίσυφος"));
    find.Previous();
    EXPECT_EQ(NameOf(find.Current()), "Box01");
    // Typing again starts at the focused box, which stays current while it matches.
    client->SetFocusBox(Named("Camera01"));
    find.SetText("0");
    EXPECT_EQ(NameOf(find.Current()), "Camera01");
    find.SetText("02");
    EXPECT_EQ(NameOf(find.Current()), "box02");
}

TEST_F(FindSessionTest, WithoutAMatchNothingMoves) {
    FindSession find(*client);
    find.SetText("box");
    client->SettleBoxes();
    const Box before = Named("Box01")->Box();
    find.SetText("boxes");
    EXPECT_TRUE(find.NoMatch());
    EXPECT_EQ(find.Status(), "No match");
    EXPECT_EQ(find.Current(), nullptr);
    EXPECT_EQ(NameOf(client->FocusBox()), "Box01");
    EXPECT_EQ(Named("Box01")->Box(), before);
    find.Next();
    EXPECT_EQ(find.Current(), nullptr);
}

TEST_F(FindSessionTest, AFoldedMatchIsRevealedWhenItBecomesCurrent) {
    SetCollapsed(*Named("Light01"), true);
    SetCollapsed(*Named("Box01"), true);
    FindSession find(*client);
    find.SetText("ü");
    EXPECT_EQ(find.MatchCount(), 1);
    EXPECT_EQ(NameOf(find.Current()), "Würfel");
    EXPECT_FALSE(Named("Box01")->collapsed);
    EXPECT_FALSE(Named("Light01")->collapsed);
    EXPECT_EQ(find.FoldedCount(), 0);
    EXPECT_TRUE(IsDrawnBox(*client, *Named("Würfel")));
    // A fold elsewhere is counted and left alone until its match is current.
    SetCollapsed(*Named("Camera01"), true);
    find.SetText("国");
    EXPECT_FALSE(Named("Camera01")->collapsed);
    find.SetText("0");
    EXPECT_EQ(find.FoldedCount(), 0);
    SetCollapsed(*Named("Box01"), true);
    client->SetFocusBox(Named("Camera01"));
    find.SetText("0");
    EXPECT_EQ(NameOf(find.Current()), "Camera01");
    EXPECT_EQ(find.FoldedCount(), 1);
    EXPECT_EQ(find.Status(), "3 of 4 (1 folded)");
    EXPECT_TRUE(Named("Box01")->collapsed);
}

TEST_F(FindSessionTest, EveryMatchReplacesTheSelectionFoldedOnesTooAndReachesTheHostWithAutoSync) {
    for (bool autoSync : {false, true}) {
        SCOPED_TRACE(autoSync ? "AutoSync on" : "AutoSync off");
        scene().ClearSelection();
        DiagramSelection selection(*client);
        selection.SetAutoSync(KEEP_DIAGRAM_SELECTION, false);
        selection.ClearSelection(false);
        selection.SetAutoSync(KEEP_DIAGRAM_SELECTION, autoSync);
        selection.AddToSelection(Named("box02"), autoSync);
        client->SetFocusBox(nullptr);
        SetCollapsed(*Named("Box01"), true);
        FindSession find(*client);
        find.SetText("01");
        SetCollapsed(*Named("Box01"), true);
        find.SelectAllMatches();
        EXPECT_EQ(Selection(), (Names{"Box01", "Light01", "Camera01"}));
        Names host;
        for (HostNode* n : scene().Selection()) host.push_back(n->Name());
        std::sort(host.begin(), host.end());
        EXPECT_EQ(host, autoSync ? (Names{"Box01", "Camera01", "Light01"}) : Names{});
        // Enter: the current match as a click selects its box; Ctrl adds.
        find.Next();
        find.SelectCurrent(false);
        EXPECT_EQ(Selection(), Names{"Light01"});
        find.Next();
        find.SelectCurrent(true);
        EXPECT_EQ(Selection(), (Names{"Light01", "Camera01"}));
        SetCollapsed(*Named("Box01"), false);
    }
}

TEST_F(FindSessionTest, TheCurrentMatchIsBroughtOnScreenAndZoomedToOnlyWhenItsLabelIsNotDrawn) {
    FindSession find(*client);
    // Far off to the right, at a scale that draws labels: a pan, no zoom.
    ViewTransform(*client).PanBy(-2000, 0, true);
    const float height = Named("Camera01")->BoxHeight();
    find.SetText("camera");
    const Box b = Named("Camera01")->Box();
    EXPECT_EQ(b.Height(), height);
    EXPECT_GE(b.left, 2 * height);
    EXPECT_LE(b.right, kWidth - 2 * height);
    EXPECT_GE(b.top, 2 * height);
    EXPECT_LE(b.bottom, kHeight - 2 * height);
    // Already in view: the view stays.
    find.SetText("camera0");
    EXPECT_EQ(Named("Camera01")->Box(), b);
    // Too small for its label: zoomed in about the box to the reference scale.
    ViewTransform(*client).ZoomAbout(0.3f, -1, -1);
    ASSERT_FALSE(LabelDrawnAt(Named("Box01")->BoxHeight()));
    find.SetText("box01");
    EXPECT_NEAR(Named("Box01")->BoxHeight(), 15.0f, 0.01f);
    EXPECT_GE(Named("Box01")->Box().left, 0);
    EXPECT_LE(Named("Box01")->Box().right, kWidth);
}

TEST_F(FindSessionTest, TheCurrentMatchIsHighlightedUntilTheSessionEnds) {
    NodeWindow* camera = Named("Camera01");
    auto ring = [&](int by) {
        return RECT{static_cast<int>(camera->Box().left) - by, static_cast<int>(camera->Box().top) - by,
                    static_cast<int>(camera->Box().right) + by, static_cast<int>(camera->Box().bottom) + by};
    };
    const RECT all{0, 0, kWidth, kHeight};
    {
        FindSession find(*client);
        find.SetText("camera");
        Canvas canvas(kWidth, kHeight);
        Paint(canvas);
        const int around = canvas.Count(ring(static_cast<int>(kMarkReach)), kFoundHighlight);
        EXPECT_GT(around, 0) << "a frame around the current match";
        EXPECT_EQ(canvas.Count(ring(0), kFoundHighlight), 0) << "outside the box";
        EXPECT_EQ(canvas.Count(all, kFoundHighlight), around) << "and nowhere else";
    }
    EXPECT_EQ(client->FoundBox(), nullptr);
    Canvas canvas(kWidth, kHeight);
    Paint(canvas);
    EXPECT_EQ(canvas.Count(all, kFoundHighlight), 0);
}

}  // namespace
}  // namespace quillo::test
