// The name copies of WindowSlots against a plain table: random keeps (longer, shorter and
// equal names, some too long to keep), label changes and reopened slots, through enough
// replacements that the copies are packed again several times, read back after every step.
#include "model/WindowSlots.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quillo::test {
namespace {

TEST(WindowSlotsTest, NameCopiesAgreeWithAPlainTable) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        WindowSlots slots;
        constexpr size_t kSlots = 9000;
        std::vector<std::optional<std::string>> plain(kSlots);
        for (size_t s = 0; s < kSlots; ++s) slots.Open(s);
        const auto randomName = [&] {
            // Mostly label-sized, now and then at or past the longest a copy keeps.
            const size_t length = random() % 20 == 0 ? 250 + random() % 10 : random() % 24;
            std::string name(length, 'a');
            for (char& c : name) c = static_cast<char>('a' + random() % 26);
            return name;
        };
        for (int step = 0; step < 60000; ++step) {
            const size_t s = random() % kSlots;
            switch (random() % 8) {
                case 0:
                    slots.NoteLabelChanged(s);
                    plain[s].reset();
                    break;
                case 1:
                    slots.Open(s);
                    plain[s].reset();
                    break;
                default: {
                    const std::string name = randomName();
                    slots.KeepName(s, name);
                    if (name.size() < 255)
                        plain[s] = name;
                    else
                        plain[s].reset();
                    break;
                }
            }
            ASSERT_EQ(slots.HasName(s), plain[s].has_value()) << "step " << step;
            if (plain[s]) {
                ASSERT_EQ(std::string(slots.Name(s)), *plain[s]) << "step " << step;
            }
            if (step % 20000 == 19999) {
                slots.Compact();
                for (size_t t = 0; t < kSlots; ++t) {
                    ASSERT_EQ(slots.HasName(t), plain[t].has_value()) << "slot " << t;
                    if (plain[t]) {
                        ASSERT_EQ(std::string(slots.Name(t)), *plain[t]) << "slot " << t;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillo::test
