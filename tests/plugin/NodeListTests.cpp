// NodeList against a plain vector with linear searches and shifting removals: random
// appends, removals by window and by index, reads by position, searches and clears give
// the same order, counts and answers after every step.
#include "model/NodeList.h"
#include "model/NodeWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace quillo::test {
namespace {

// Owns the windows that the list and the plain vector point to, so it must outlive both. Each
// window is allocated on its own and keeps its address while the vector grows.
struct Windows {
    explicit Windows(int n) {
        for (int i = 0; i < n; ++i) all.push_back(std::make_unique<NodeWindow>(nullptr, nullptr, nullptr, nullptr));
    }
    std::vector<std::unique_ptr<NodeWindow>> all;
};

// Gives -1 for a missing window, the same answer IndexOf is held to.
int PlainIndex(const std::vector<NodeWindow*>& plain, const NodeWindow* w) {
    auto it = std::find(plain.begin(), plain.end(), w);
    return it == plain.end() ? -1 : static_cast<int>(it - plain.begin());
}

// The counts are asserted first, so the loop never reads past the end of plain. A failed ASSERT
// only leaves this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void ExpectSame(const NodeList& list, const std::vector<NodeWindow*>& plain, int step) {
    ASSERT_EQ(list.Count(), static_cast<int>(plain.size())) << "step " << step;
    for (int i = 0; i < list.Count(); ++i) ASSERT_EQ(list[i], plain[static_cast<size_t>(i)]) << "step " << step;
}

TEST(NodeListTest, AgreesWithAPlainTableOnRandomEdits) {
    Windows windows(60);
    // Fixed seeds make a failure repeatable.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        // Names the window field in which the list keeps each position.
        NodeList list(&NodeWindow::selectionPosition);
        std::vector<NodeWindow*> plain;
        auto any = [&] { return windows.all[random() % windows.all.size()].get(); };
        for (int step = 0; step < 2000; ++step) {
            NodeWindow* w = any();
            switch (random() % 8) {
                case 0:
                case 1:
                    // Must come before the push_back, after which plain would always contain w.
                    EXPECT_EQ(list.AppendOnce(w), PlainIndex(plain, w) < 0);
                    if (PlainIndex(plain, w) < 0) plain.push_back(w);
                    break;
                case 2:
                case 3: {
                    const int at = PlainIndex(plain, w);
                    EXPECT_EQ(list.Remove(w), at >= 0);
                    if (at >= 0) plain.erase(plain.begin() + at);
                    break;
                }
                case 4:
                    // Keeps the modulo from dividing by zero and the index within the list.
                    if (!plain.empty()) {
                        const int at = static_cast<int>(random() % plain.size());
                        list.RemoveAt(at);
                        plain.erase(plain.begin() + at);
                    }
                    break;
                case 5:
                    EXPECT_EQ(list.IndexOf(w), PlainIndex(plain, w)) << "step " << step;
                    break;
                case 6:
                    EXPECT_EQ(list.Contains(w), PlainIndex(plain, w) >= 0) << "step " << step;
                    break;
                default:
                    // One step in 8 comes here and one in 40 of those clears, so about six times
                    // in 2000 steps; the lists have time to grow in between.
                    if (random() % 40 == 0) {
                        list.Clear();
                        plain.clear();
                    } else if (!plain.empty()) {
                        EXPECT_EQ(list.First(), plain.front());
                    }
                    break;
            }
            if (step % 7 == 0) {
                ASSERT_NO_FATAL_FAILURE(ExpectSame(list, plain, step));
            }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(list, plain, -1));
        const Tab<NodeWindow*> copy = list.Snapshot();
        ASSERT_EQ(copy.Count(), static_cast<int>(plain.size()));
        for (int i = 0; i < copy.Count(); ++i) EXPECT_EQ(copy[i], plain[static_cast<size_t>(i)]);
        list.Clear();
        // Covers all 60 windows, listed or not. The next seed reuses them with a new list, and a
        // position left behind would carry over.
        for (auto& window : windows.all) EXPECT_EQ(window->selectionPosition, -1);
    }
}

}  // namespace
}  // namespace quillo::test
