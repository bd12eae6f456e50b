// Typed JSON access with places, and a parser front that bounds nesting.
#include "JsonAccess.h"

#include "hostutil/Utf8.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace scenefiles {
namespace {

// Text enters through ParseJsonDocument, which bounds the nesting, lets nlohmann parse and turns a
// syntax error into a FileFault placed by line and column, both counted from 1 and in bytes.
// Readers then walk the value with the Require functions, which throw a FileFault at the Place
// they are handed. FindMember instead returns null for an absent member. Returned references and
// pointers lead into the parsed document, which must outlive them.
std::string LineAndColumn(const std::string& text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser itself keeps an explicit stack, but later walks and the value's own
// operations may recurse; nesting is bounded before parsing. Returns the offset of the
// first bracket too deep, or npos.
size_t FindExcessNesting(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and expose its brackets to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text "[[[" returns offset 2, the third bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take depth below zero. That needs no check here, since
            // the parser refuses the text at that bracket.
            --depth;
        }
    }
    return std::string::npos;
}

// The text with the bytes inside its strings that are not UTF-8 replaced (RepairUtf8), or
// nothing when every string is UTF-8 already. Outside strings nothing changes, so the parser
// finds a damaged or binary file's faults where they are.
std::optional<std::string> RepairStrings(const std::string& text) {
    std::string out;
    size_t copied = 0;  // text before this is in out
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!inString) {
            inString = c == '"';
        } else if (c == '\\') {
            ++i;
        } else if (c == '"') {
            inString = false;
        } else if (c >= 0x80) {
            size_t end = i;
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
            const std::string_view run(text.data() + i, end - i);
            if (!hostutil::IsValidUtf8(run)) {
                out.append(text, copied, i - copied);
                out += hostutil::RepairUtf8(run);
                copied = end;
            }
            i = end - 1;
        }
    }
    if (copied == 0) return std::nullopt;
    out.append(text, copied, std::string::npos);
    return out;
}

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 1, column
// 2: syntax error ...; last read: '...'" or "[json.exception.out_of_range.406] number
// overflow parsing '...'"; keep what follows the name and the position, which we report
// ourselves. The text read is the file's bytes as they stand: escaped here.
std::string SyntaxMessage(const std::string& what) {
    const size_t name = what.compare(0, 1, "[") == 0 ? what.find("] ") : std::string::npos;
    size_t start = name == std::string::npos ? 0 : name + 2;
    if (what.compare(start, 12, "parse error ") == 0) {
        const size_t colon = what.find(": ", start);
        if (colon != std::string::npos) start = colon + 2;
    }
    return EscapeBytes(what.substr(start));
}

// The parser's own values, but every fault it meets (bad syntax, and numbers beyond a
// double too) with the offset where it met it, instead of exceptions of several kinds.
class PlacedDomBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit PlacedDomBuilder(Json& document) : json_sax_dom_parser(document, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& fault) {
        failed = true;
        offset = position > 0 ? position - 1 : 0;  // position counts the last character read
        message = fault.what();
        return false;
    }

    bool failed = false;
    size_t offset = 0;
    std::string message;
};

const char* TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        // Both integer kinds read the same to the user; a float is "a number", which tells 2.5
        // apart where a whole number was expected.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

[[noreturn]] void FailType(const Json& value, const Place& at, const char* expected) {
    at.Fail(std::string("expected ") + expected + ", found " + TypeName(value));
}

}  // namespace

Json ParseJsonDocument(const std::string& text, int maxDepth) {
    if (std::optional<std::string> repaired = RepairStrings(text)) return ParseJsonDocument(*repaired, maxDepth);
    size_t deep = FindExcessNesting(text, maxDepth);
    if (deep != std::string::npos)
        throw FileFault(LineAndColumn(text, deep), "nested deeper than " + std::to_string(maxDepth) + " levels");
    Json document;
    PlacedDomBuilder builder(document);
    if (!Json::sax_parse(text, &builder) || builder.failed)
        throw FileFault(LineAndColumn(text, builder.offset), SyntaxMessage(builder.message));
    return document;
}

const Json& RequireObject(const Json& value, const Place& at) {
    if (!value.is_object()) FailType(value, at, "an object");
    return value;
}

const Json& RequireArray(const Json& value, const Place& at, size_t maxItems) {
    if (!value.is_array()) FailType(value, at, "an array");
    if (value.size() > maxItems)
        at.Fail(std::to_string(value.size()) + " entries, more than the " + std::to_string(maxItems) +
                " the host reads");
    return value;
}

const Json& RequireMember(const Json& object, const char* name, const Place& at) {
    const Json* member = FindMember(object, name);
    // The fault is placed at the member, not its owner: a missing "mesh" in nodes[3] is reported
    // at "nodes[3].mesh".
    if (!member) (at / name).Fail("missing");
    return *member;
}

const Json* FindMember(const Json& object, const char* name) {
    // On a value that is not an object nlohmann's find also returns end(), so such a value simply
    // counts as lacking the member.
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::string RequireString(const Json& value, const Place& at, size_t maxBytes) {
    if (!value.is_string()) FailType(value, at, "a string");
    const std::string& s = value.get_ref<const std::string&>();
    if (s.size() > maxBytes) at.Fail("longer than " + std::to_string(maxBytes) + " bytes");
    // The host's names are C strings: a NUL would silently cut them short.
    if (s.find('\0') != std::string::npos) at.Fail("contains a NUL character");
    return s;
}

bool RequireBool(const Json& value, const Place& at) {
    if (!value.is_boolean()) FailType(value, at, "true or false");
    return value.get<bool>();
}

uint64_t RequireUnsigned(const Json& value, const Place& at, uint64_t maxValue) {
    uint64_t v = 0;
    if (value.is_number_unsigned()) {
        v = value.get<uint64_t>();
    } else if (value.is_number_integer()) {
        at.Fail("negative value " + std::to_string(value.get<int64_t>()));
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // double(maxValue) rounds up to 2^64 for the widest bound, which uint64_t cannot hold.
        if (!(d >= 0 && d <= double(maxValue) && d < 18446744073709551616.0 && std::floor(d) == d))
            FailType(value, at, "a whole number");
        v = uint64_t(d);
    } else {
        FailType(value, at, "a whole number");
    }
    if (v > maxValue) at.Fail("value " + std::to_string(v) + " out of range 0.." + std::to_string(maxValue));
    return v;
}

double RequireNumberInRange(const Json& value, const Place& at, double low, double high) {
    if (!value.is_number()) FailType(value, at, "a number");
    double d = value.get<double>();
    // Both bounds are allowed. Written as a negation so that NaN, which fails every comparison, is
    // refused as well.
    if (!(d >= low && d <= high)) {
        // Printed through Json to get the short form of a double: 0.1 shows as "0.1", where
        // std::to_string gives "0.100000".
        Json shown = d;
        at.Fail("value " + shown.dump() + " out of range " + Json(low).dump() + ".." + Json(high).dump());
    }
    return d;
}

}  // namespace scenefiles
