// A scene 100,000 levels deep saves and loads without exhausting the stack.
#include "SceneFiles.h"
#include "TestSupport.h"

#include "hostcore/Scene.h"
#include <gtest/gtest.h>

namespace {

using namespace scenefiles_test;
using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

// Builds one parent-to-child chain in the shared scene, saves it, empties the scene, loads the
// file and compares text dumps from before and after.
TEST(DeepChain, HundredThousandLevelsRoundTrip) {
    constexpr int kDepth = 100000;
    Scene& scene = Scene::Get();
    scene.Reset();
    scene.SetUndoRecording(false);
    HostNode* parent = nullptr;
    for (int i = 0; i < kDepth; ++i)
        parent = scene.CreateNode(i % 2 ? NodeKind::Helper : NodeKind::Geometry, "Level " + std::to_string(i), parent);
    scene.SetUndoRecording(true);
    HostNode* deepest = parent;
    scene.SetTarget(scene.FindByName("Level 0"), deepest);
    const std::string before = DumpScene();

    ScratchFolder folder;
    std::string error;
    ASSERT_TRUE(scenefiles::SaveSceneFile(folder.Path("deep.scene"), &error)) << error;
    scene.Reset();
    ASSERT_TRUE(scenefiles::LoadSceneFile(folder.Path("deep.scene"), &error)) << error;
    // The count takes in the scene root, so 100,000 levels give 100,001 nodes.
    EXPECT_EQ(scene.NodeCount(), size_t(kDepth) + 1);
    EXPECT_EQ(DumpScene(), before);

    // The walk starts at the target of Level 0, which is the deepest node, so the count comes out
    // right only if that link and each parent link were restored.
    int depth = 0;
    for (HostNode* n = scene.FindByName("Level 0")->Target(); n && n != scene.Root(); n = n->Parent()) ++depth;
    EXPECT_EQ(depth, kDepth);
    scene.Reset();
}

}  // namespace
