// The quick JSON reader. Its rules follow the checked parser's: white space is space, tab,
// line feed and carriage return; strings hold no control characters and only UTF-8 as
// RFC 3629 allows it; \u escapes pair their surrogates; numbers follow the JSON grammar,
// integers read as integers and the rest through strtod. Whatever it is unsure of (a byte
// order mark, integers too large, escapes that decode to NUL, bytes that are not UTF-8,
// which that parser replaces...) it leaves to that parser.
#include "JsonScanner.h"

#include "hostutil/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace scenefiles {

namespace {

// The scanner moves at_ forward over a text it does not copy, so the text must outlive it. Callers
// open a container with BeginObject or BeginArray, then call the First and Next methods until one
// returns false; that call consumes the closing bracket and lowers depth_. Each value must be read
// or skipped before the next such call. Strings come back as views into the text or, once an
// escape occurs, into decoded_, which the next string with an escape overwrites.
constexpr int kMaxNesting = 256;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Picks the shortest form for the code point: U+20AC falls in the three-byte range and becomes E2
// 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

JsonScanner::JsonScanner(std::string_view text, int maxDepth)
    : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()),
      maxDepth_(std::min(maxDepth, kMaxNesting)) {
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) Fail();
}

void JsonScanner::SkipSpace() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
}

char JsonScanner::Peek() {
    SkipSpace();
    // At the end this returns NUL, which begins no JSON token, so callers can compare the result
    // without a separate test for the end.
    return at_ < end_ ? *at_ : '\0';
}

void JsonScanner::Expect(char c) {
    SkipSpace();
    if (at_ == end_ || *at_ != c) Fail();
    ++at_;
}

void JsonScanner::ExpectEnd() {
    SkipSpace();
    if (at_ != end_) Fail();
}

void JsonScanner::Enter() {
    // With a limit of 2 the third open container fails. Leave undoes this count when a container
    // closes.
    if (++depth_ > maxDepth_) Fail();
}

void JsonScanner::BeginObject() {
    Expect('{');
    Enter();
}

bool JsonScanner::FirstMember(std::string_view* key) {
    if (Peek() == '}') {
        ++at_;
        Leave();
        return false;
    }
    *key = ReadString();
    Expect(':');
    return true;
}

bool JsonScanner::NextMember(std::string_view* key) {
    const char c = Peek();
    if (c == '}') {
        ++at_;
        Leave();
        return false;
    }
    if (c != ',') Fail();
    // A key must follow the comma, so a trailing comma as in {"a":1,} fails in ReadString.
    ++at_;
    *key = ReadString();
    Expect(':');
    return true;
}

void JsonScanner::BeginArray() {
    Expect('[');
    Enter();
}

bool JsonScanner::FirstItem() {
    if (Peek() != ']') return true;
    ++at_;
    Leave();
    return false;
}

bool JsonScanner::NextItem() {
    const char c = Peek();
    if (c == ']') {
        ++at_;
        Leave();
        return false;
    }
    if (c != ',') Fail();
    // Only the comma is consumed. For [1,] this still returns true, and the caller's read of the
    // next value then fails on the bracket.
    ++at_;
    return true;
}

// A well-formed sequence (hostutil/Utf8.h) from the lead byte at at_. Anything else gives
// up: the checked reader replaces it.
void JsonScanner::CheckMultiByte() {
    const size_t length = hostutil::Utf8SequenceLength(std::string_view(at_, static_cast<size_t>(end_ - at_)), 0);
    if (length == 0) Fail();
    at_ += length;
}

// After the backslash.
void JsonScanner::DecodeEscape(std::string& out) {
    if (at_ == end_) Fail();
    const char c = *at_++;
    switch (c) {
    case '"': out += '"'; return;
    case '\\': out += '\\'; return;
    case '/': out += '/'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'n': out += '\n'; return;
    case 'r': out += '\r'; return;
    case 't': out += '\t'; return;
    case 'u': break;
    default: Fail();
    }
    const auto hex4 = [this]() -> uint32_t {
        // Checked before the four digits are read, since the text need not have anything after its
        // end.
        if (end_ - at_ < 4) Fail();
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = HexValue(at_[i]);
            if (h < 0) Fail();
            v = v << 4 | static_cast<uint32_t>(h);
        }
        at_ += 4;
        return v;
    };
    uint32_t cp = hex4();
    // A low surrogate may only come second, after a high one.
    if (cp >= 0xDC00 && cp <= 0xDFFF) Fail();
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') Fail();
        at_ += 2;
        const uint32_t second = hex4();
        if (second < 0xDC00 || second > 0xDFFF) Fail();
        // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, in
        // hexadecimal.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (second - 0xDC00);
    }
    // A NUL inside a name is a fault the checked reader reports.
    if (cp == 0) Fail();
    AppendUtf8(out, cp);
}

std::string_view JsonScanner::ReadString() {
    Expect('"');
    const char* start = at_;
    while (at_ < end_) {
        const unsigned char c = static_cast<unsigned char>(*at_);
        // The increment steps past the closing quote while the length still ends before it. A
        // string without escapes is returned this way, with no copy.
        if (c == '"') return std::string_view(start, static_cast<size_t>(at_++ - start));
        if (c == '\\') break;
        if (c < 0x20) Fail();
        if (c >= 0x80)
            CheckMultiByte();
        else
            ++at_;
    }
    if (at_ == end_) Fail();
    // Escapes: the text is decoded into a buffer of our own from here on.
    decoded_.assign(start, static_cast<size_t>(at_ - start));
    while (at_ < end_) {
        const unsigned char c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            ++at_;
            return decoded_;
        }
        if (c == '\\') {
            ++at_;
            // What an escape yields is not tested again, so a tab written as \t is accepted
            // although a raw tab byte fails below.
            DecodeEscape(decoded_);
            continue;
        }
        if (c < 0x20) Fail();
        const char* from = at_;
        if (c >= 0x80)
            CheckMultiByte();
        else
            ++at_;
        // A multi-byte sequence is appended whole, once CheckMultiByte has accepted it and moved
        // at_ past it.
        decoded_.append(from, static_cast<size_t>(at_ - from));
    }
    Fail();
}

std::string_view JsonScanner::NumberToken(bool* integer) {
    SkipSpace();
    const char* start = at_;
    if (at_ < end_ && *at_ == '-') ++at_;
    if (at_ == end_) Fail();
    // After a leading zero only a fraction or exponent can follow. For 012 the token is just "0",
    // and the 1 left over fails at the next structural read.
    if (*at_ == '0') {
        ++at_;
    } else if (*at_ >= '1' && *at_ <= '9') {
        while (at_ < end_ && IsDigit(*at_)) ++at_;
    } else {
        Fail();
    }
    *integer = true;
    if (at_ < end_ && *at_ == '.') {
        *integer = false;
        ++at_;
        // At least one digit must follow the point, so "1." fails; the exponent has the same rule.
        if (at_ == end_ || !IsDigit(*at_)) Fail();
        while (at_ < end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
        *integer = false;
        ++at_;
        if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
        if (at_ == end_ || !IsDigit(*at_)) Fail();
        while (at_ < end_ && IsDigit(*at_)) ++at_;
    }
    return std::string_view(start, static_cast<size_t>(at_ - start));
}

namespace {

// Digits to a value; false when it does not fit.
bool DigitsValue(std::string_view digits, uint64_t* value) {
    uint64_t v = 0;
    for (char c : digits) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so v cannot wrap. With v at 1844674407370955161 a last digit
        // of 5 still fits and gives UINT64_MAX, while 6 returns false.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    *value = v;
    return true;
}

}  // namespace

uint64_t JsonScanner::ReadUnsigned() {
    bool integer = false;
    const std::string_view token = NumberToken(&integer);
    uint64_t value = 0;
    // Any minus sign is refused, even in -0, and so are 1.0 and 1e3, whose value is whole but
    // whose form is not an integer's.
    if (!integer || token[0] == '-' || !DigitsValue(token, &value)) Fail();
    return value;
}

double JsonScanner::ReadNumber() {
    bool integer = false;
    const std::string_view token = NumberToken(&integer);
    uint64_t magnitude = 0;
    if (integer && token[0] != '-') {
        if (!DigitsValue(token, &magnitude)) Fail();
        return static_cast<double>(magnitude);
    }
    if (integer) {
        // The limit keeps both the cast and the negation within int64_t; the lowest int64_t value,
        // one further down, is given up. An integer -0 comes out as plain 0.
        if (!DigitsValue(token.substr(1), &magnitude) || magnitude > static_cast<uint64_t>(INT64_MAX)) Fail();
        return static_cast<double>(-static_cast<int64_t>(magnitude));
    }
    // strtod needs a terminated string and the token is a slice of the text, hence the copy.
    // Tokens of 64 characters or more are given up, leaving room for the NUL.
    char buffer[64];
    if (token.size() >= sizeof buffer) Fail();
    std::memcpy(buffer, token.data(), token.size());
    buffer[token.size()] = '\0';
    const double value = std::strtod(buffer, nullptr);
    // A number such as 1e999 overflows to infinity in strtod and is refused here.
    if (!std::isfinite(value)) Fail();
    return value;
}

void JsonScanner::SkipLiteral(const char* word) {
    // Skips no white space, so at_ must already be on the first letter, as it is after Peek.
    // Letters that run on, as in "truex", fail at the next structural read.
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0) Fail();
    at_ += length;
}

bool JsonScanner::ReadBool() {
    const char c = Peek();
    if (c == 't') {
        SkipLiteral("true");
        return true;
    }
    if (c != 'f') Fail();
    SkipLiteral("false");
    return false;
}

bool JsonScanner::ReadNull() {
    // When the value is something else only white space has been passed, so the caller can go on
    // to read it.
    if (Peek() != 'n') return false;
    SkipLiteral("null");
    return true;
}

void JsonScanner::SkipValue() {
    char open[kMaxNesting];  // the containers opened here, innermost last
    int count = 0;
    for (;;) {
        const char c = Peek();
        if (c == '{' || c == '[') {
            ++at_;
            Enter();
            const char close = c == '{' ? '}' : ']';
            if (Peek() == close) {
                ++at_;
                Leave();
            } else {
                open[count++] = c;
                if (c == '{') {
                    ReadString();
                    Expect(':');
                }
                continue;
            }
        } else if (c == '"') {
            ReadString();
        } else if (c == 't') {
            SkipLiteral("true");
        } else if (c == 'f') {
            SkipLiteral("false");
        } else if (c == 'n') {
            SkipLiteral("null");
        } else {
            ReadNumber();  // the parser refuses a number beyond a double even where it is not read
        }
        // A value ended: close what ends here, or go on to the next item.
        for (;;) {
            if (count == 0) return;
            const bool object = open[count - 1] == '{';
            const char next = Peek();
            if (next == ',') {
                ++at_;
                if (object) {
                    ReadString();
                    Expect(':');
                }
                break;
            }
            if (next != (object ? '}' : ']')) Fail();
            ++at_;
            Leave();
            --count;
        }
    }
}

}  // namespace scenefiles
