// ChildTable against a plain vector with shifting removals: random appends (the same
// window in two tables as well), removals by window and by position, searches, reads by
// position and clears give the same order, counts and listing counts after every step;
// tables that start in lent room (as the first build makes them) agree as well.
#include "model/ChildTable.h"
#include "model/NodeWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace quillo::test {
namespace {

// Holds the table under test next to a vector that gets the same edits, so position i must name
// the same window in both.
struct Table {
    ChildTable table;
    std::vector<NodeWindow*> plain;
};

// Counts the entries of w in both vectors, repeats included: twice in one and once in the other
// gives 3, the value childListings must have.
int Listings(const std::vector<Table>& tables, const NodeWindow* w) {
    int n = 0;
    for (const Table& t : tables) n += static_cast<int>(std::count(t.plain.begin(), t.plain.end(), w));
    return n;
}

TEST(ChildTableTest, AgreesWithAPlainTableOnRandomEdits) {
    std::vector<std::unique_ptr<NodeWindow>> windows;
    for (int i = 0; i < 40; ++i) windows.push_back(std::make_unique<NodeWindow>(nullptr, nullptr, nullptr, nullptr));
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::vector<Table> tables(2);
        for (auto& w : windows) w->childListings = 0;
        // Every other seed, each table starts in room lent to it, filled to the last entry
        // or short of it, as a family whose window could not be made leaves it.
        std::vector<std::vector<NodeWindow*>> rooms(tables.size());
        if (seed % 2 == 0) {
            for (size_t t = 0; t < tables.size(); ++t) {
                const size_t room = 1 + random() % 12;
                rooms[t].assign(room + 1, nullptr);
                ASSERT_TRUE(tables[t].table.UseRoom(rooms[t].data()));
                const size_t filled = random() % 3 == 0 ? room - random() % room : room;
                for (size_t i = 0; i < filled; ++i) {
                    NodeWindow* w = windows[random() % windows.size()].get();
                    tables[t].table.AppendToRoom(w);
                    tables[t].plain.push_back(w);
                }
                // Nothing is written beyond the room.
                EXPECT_EQ(rooms[t][room], nullptr);
            }
            EXPECT_FALSE(tables[0].table.UseRoom(rooms[1].data()));
        }
        for (int step = 0; step < 3000; ++step) {
            Table& t = tables[random() % 2];
            NodeWindow* w = windows[random() % windows.size()].get();
            switch (random() % 7) {
                case 0:
                case 1:
                    t.table.Append(w);
                    t.plain.push_back(w);
                    break;
                case 2:
                case 3: {
                    auto it = std::find(t.plain.begin(), t.plain.end(), w);
                    EXPECT_EQ(t.table.Remove(w), it != t.plain.end()) << "step " << step;
                    if (it != t.plain.end()) t.plain.erase(it);
                    break;
                }
                case 4:
                    if (!t.plain.empty()) {
                        const size_t at = random() % t.plain.size();
                        t.table.RemoveAt(static_cast<int>(at));
                        t.plain.erase(t.plain.begin() + static_cast<std::ptrdiff_t>(at));
                    }
                    break;
                case 5:
                    EXPECT_EQ(t.table.Contains(w), std::find(t.plain.begin(), t.plain.end(), w) != t.plain.end());
                    break;
                default:
                    if (random() % 50 == 0) {
                        t.table.Clear();
                        t.plain.clear();
                    }
                    break;
            }
            ASSERT_EQ(t.table.Count(), static_cast<int>(t.plain.size())) << "step " << step;
            EXPECT_EQ(w->childListings, Listings(tables, w)) << "step " << step;
            if (step % 5 == 0) {
                for (size_t i = 0; i < t.plain.size(); ++i) ASSERT_EQ(t.table[static_cast<int>(i)], t.plain[i]);
            }
        }
        for (Table& t : tables) t.table.Clear();
    }
}

}  // namespace
}  // namespace quillo::test
