// A plug-in's group request without a name: the application asks for one in its own
// Group prompt, as its Group command does; a cancelled prompt, or a name already taken,
// groups nothing.
#include "AppFixture.h"

#include "HostSdk.h"
#include "windows/resource.h"
#include "hostcore/Undo.h"

using namespace apptest;
using hostcore::HostNode;
using hostcore::Scene;

namespace {

// The lambda keeps only the pointer, so the name must outlive the prompt, as a string literal
// does. IDOK is posted, so the dialog handles it after this callback has returned.
std::function<void(HWND)> AnswerPrompt(const char* name) {
    return [name](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_PROMPT_TEXT, name);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
}

TEST_F(AppTest, APluginsGroupWithoutANameAsksTheUser) {
    HostNode* a = Make("A");
    HostNode* b = Make("B");
    // Emptied so that the labels checked below can come only from the grouping.
    hostcore::UndoManager::Get().Clear();
    NodeTab nodes;
    nodes.Append(a);
    nodes.Append(b);

    // Set up before the call, because GroupNodes returns only once its modal prompt has closed.
    ModalAnswer cancelled("Group", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(GetCOREInterface()->GroupNodes(&nodes, nullptr, 1), nullptr);
    EXPECT_TRUE(cancelled.Answered());
    EXPECT_EQ(a->Parent(), Scene::Get().Root());
    EXPECT_TRUE(hostcore::UndoManager::Get().UndoLabels().empty());

    // The name B belongs to the second node, so a message box follows the prompt; both answers
    // must be waiting before the call.
    ModalAnswer taken("Group", AnswerPrompt("B"));
    ModalAnswer told("scenehost", ModalAnswer::Press(IDOK));
    EXPECT_EQ(GetCOREInterface()->GroupNodes(&nodes, nullptr, 1), nullptr);
    EXPECT_EQ(told.Text(), "A node named \"B\" already exists.");

    ModalAnswer named("Group", AnswerPrompt("Pair"));
    SceneNode* head = GetCOREInterface()->GroupNodes(&nodes, nullptr, 1);
    ASSERT_TRUE(named.Answered());
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->GetName(), "Pair");
    EXPECT_EQ(a->Parent(), head);
    EXPECT_EQ(b->Parent(), head);
    EXPECT_EQ(Scene::Get().Selection(), std::vector<HostNode*>{static_cast<HostNode*>(head)});
    // One label for the whole group, and none left by the two attempts that grouped nothing.
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels(), std::vector<std::string>{"Group"});
}

}  // namespace
