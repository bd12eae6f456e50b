// The children's order through random edits of wide parents (thousands of children, so
// that the lists go into blocks and out again): links and unlinks append, a delete moves
// the children to the end of the root's list; every step is compared with a plain model of
// one vector per node, read both through the table of children and child by child in
// either direction, and undo and redo give back the states before and after.
#include "CoreTestSupport.h"

#include <algorithm>
#include <map>
#include <random>

using namespace coretest;

namespace {

using Model = std::map<HostNode*, std::vector<HostNode*>>;

// Takes child out of the list of the parent it had before the edit.
void Take(Model& model, HostNode* parent, HostNode* child) {
    std::vector<HostNode*>& kids = model[parent];
    kids.erase(std::find(kids.begin(), kids.end(), child));
}

void ExpectSceneIs(const Model& model, int step) {
    for (const auto& [parent, kids] : model) {
        ASSERT_TRUE(Scene::Get().Contains(parent)) << step;
        ASSERT_EQ(parent->Children(), kids) << "step " << step << ", under " << parent->Name();
        ASSERT_EQ(parent->NumberOfChildren(), static_cast<int>(kids.size())) << step;
        for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i)
            ASSERT_EQ(parent->GetChildNode(i), kids[static_cast<size_t>(i)]) << step << " backwards at " << i;
        for (size_t i = 0; i < kids.size(); i += 1 + i % 7)
            ASSERT_EQ(parent->GetChildNode(static_cast<int>(i)), kids[i]) << step << " skipping at " << i;
        for (HostNode* k : kids) ASSERT_EQ(k->Parent(), parent) << step;
    }
}

}  // namespace

TEST_F(CoreTest, RandomEditsOfWideParentsKeepTheChildrenInOrder) {
    Scene& scene = Scene::Get();
    Model model;
    HostNode* root = scene.Root();
    model[root];
    std::vector<HostNode*> wide;
    for (int w = 0; w < 3; ++w) {
        wide.push_back(scene.CreateNode(NodeKind::Helper, "W" + std::to_string(w)));
        model[root].push_back(wide.back());
        model[wide.back()];
    }
    std::vector<HostNode*> nodes;
    for (int i = 0; i < 3000; ++i) {
        HostNode* parent = wide[static_cast<size_t>(i) % wide.size()];
        nodes.push_back(scene.CreateNode(NodeKind::Geometry, "N" + std::to_string(i), parent));
        model[parent].push_back(nodes.back());
        model[nodes.back()];
    }
    UndoManager::Get().Clear();
    ExpectSceneIs(model, -1);
    std::mt19937 random(2024);
    std::vector<Model> history{model};
    size_t at = 0;  // where history stands
    for (int step = 0; step < 300; ++step) {
        const int kind = static_cast<int>(random() % 10);
        if (kind == 0 && at > 0) {
            ASSERT_TRUE(UndoManager::Get().Undo());
            model = history[--at];
        } else if (kind == 1 && at + 1 < history.size()) {
            ASSERT_TRUE(UndoManager::Get().Redo());
            model = history[++at];
        } else {
            // A bulk edit of many children in one hold, as the menus make them.
            std::vector<HostNode*> live;
            for (const auto& [node, kids] : model)
                if (node != root && std::find(wide.begin(), wide.end(), node) == wide.end()) live.push_back(node);
            if (live.empty()) continue;
            theHold.Begin();
            const int count = 1 + static_cast<int>(random() % 60);
            for (int i = 0; i < count; ++i) {
                HostNode* node = live[random() % live.size()];
                if (!model.count(node)) continue;
                const int edit = std::min(2, static_cast<int>(random() % 8) / 3);  // link, unlink, delete: 3:3:2
                HostNode* before = node->Parent();
                if (edit == 0) {
                    // Mostly under a wide parent, sometimes under another node (a cycle is refused).
                    HostNode* parent = random() % 3 ? wide[random() % wide.size()] : live[random() % live.size()];
                    if (before == parent || !model.count(parent) || !scene.Link(node, parent)) continue;
                    Take(model, before, node);
                    model[parent].push_back(node);
                } else if (edit == 1) {
                    if (before == root) continue;
                    scene.Unlink(node);
                    Take(model, before, node);
                    model[root].push_back(node);
                } else {
                    const std::vector<HostNode*> kids = model[node];
                    scene.DeleteNode(node);
                    for (HostNode* k : kids) model[root].push_back(k);
                    Take(model, before, node);
                    model.erase(node);
                }
            }
            theHold.Accept("Bulk");
            history.resize(at + 1);
            history.push_back(model);
            ++at;
        }
        ExpectSceneIs(model, step);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(history.size(), 100u);
    EXPECT_GT(model[root].size(), 400u) << "the root's list went into blocks too";
    while (UndoManager::Get().Undo()) continue;
    ExpectSceneIs(history.front(), 1000);
}
