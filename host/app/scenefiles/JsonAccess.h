// Typed, bounded access to parsed JSON documents: every accessor names the place of the
// value it checks, so a fault reads "nodes[3].parent: expected an id".
#pragma once

#include "FileFault.h"
#include <nlohmann/json.hpp>
#include <cstdint>
#include <string>

namespace scenefiles {

using Json = nlohmann::json;

// A member path inside a document, built as the reader descends.
class Place {
public:
    Place() = default;
    explicit Place(std::string text) : text_(std::move(text)) {}
    Place operator/(const char* member) const { return Place(text_.empty() ? member : text_ + "." + member); }
    Place operator[](size_t index) const { return Place(text_ + "[" + std::to_string(index) + "]"); }
    const std::string& Text() const { return text_; }
    [[noreturn]] void Fail(const std::string& message) const { throw FileFault(text_, message); }
    // The place as the subject: FailThat("lists node 0 twice") reads "scenes[0].nodes lists
    // node 0 twice".
    [[noreturn]] void FailThat(const std::string& predicate) const {
        throw FileFault(text_, predicate, FileFault::Joint::Subject);
    }

private:
    std::string text_;
};

// Parses text, refusing nesting deeper than maxDepth; syntax faults are placed by line and
// column. Bytes inside strings that are not UTF-8 are read as U+FFFD, each maximal
// ill-formed subpart as one (hostutil::RepairUtf8): a name keeps its other characters and
// its neighbours keep theirs, a key so damaged is one the reader does not know, and such
// bytes outside strings are the syntax faults they always were.
Json ParseJsonDocument(const std::string& text, int maxDepth);

const Json& RequireObject(const Json& value, const Place& at);
// An array of at most maxItems entries: maxItems is a bound of the host's (a file with more
// is refused as damaged or hostile), not a rule of the format, which callers check.
const Json& RequireArray(const Json& value, const Place& at, size_t maxItems);
// A member that must be present (any type); the caller checks its type.
const Json& RequireMember(const Json& object, const char* name, const Place& at);
// A member that may be absent; null when absent.
const Json* FindMember(const Json& object, const char* name);

// A string of at most maxBytes without NUL characters.
std::string RequireString(const Json& value, const Place& at, size_t maxBytes);
bool RequireBool(const Json& value, const Place& at);
uint64_t RequireUnsigned(const Json& value, const Place& at, uint64_t maxValue);
double RequireNumberInRange(const Json& value, const Place& at, double low, double high);

}  // namespace scenefiles
