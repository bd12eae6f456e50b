// What the quick readers of the scene documents share: walking a JSON object's members and
// an array's items with the quick scanner, and giving up (as the scanner does) on anything
// the checked reader might read otherwise, a member given twice among them (the checked
// parser keeps only the last).
#pragma once

#include "JsonScanner.h"

#include <cstddef>
#include <string_view>

namespace scenefiles {
namespace quick {

using Key = std::string_view;

[[noreturn]] inline void Fail() { throw JsonScanner::GiveUp(); }

// The members of one object met so far, by their index in the reader's list of names.
class Members {
public:
    template <size_t N>
    int Which(Key key, const char* const (&names)[N]) {
        for (size_t i = 0; i < N; ++i) {
            if (key != names[i]) continue;
            if (seen_ & (1u << i)) Fail();
            seen_ |= 1u << i;
            return static_cast<int>(i);
        }
        return -1;
    }
    bool Has(int i) const { return (seen_ & (1u << i)) != 0; }

private:
    unsigned seen_ = 0;
};

// Calls read (with its index) for each item of an array; returns their number.
template <class F>
size_t ForEachItem(JsonScanner& json, size_t maxItems, F&& read) {
    json.BeginArray();
    size_t count = 0;
    for (bool more = json.FirstItem(); more; more = json.NextItem()) {
        if (count == maxItems) Fail();
        read(count++);
    }
    return count;
}

// Calls read (with the member's key) for each member of an object.
template <class F>
void ForEachMember(JsonScanner& json, F&& read) {
    json.BeginObject();
    Key key;
    for (bool more = json.FirstMember(&key); more; more = json.NextMember(&key)) read(key);
}

// Reads an object of which one member matters: read is called for its value, the rest is
// skipped. False when the object has no such member.
template <class F>
bool ReadMember(JsonScanner& json, const char* name, F&& read) {
    bool found = false;
    ForEachMember(json, [&](Key key) {
        if (key != name) return json.SkipValue();
        if (found) Fail();
        found = true;
        read();
    });
    return found;
}

}  // namespace quick
}  // namespace scenefiles
