// A quick, allocation-light reader of JSON text for the common case of a well-formed
// document: it reads the values a scene reader asks for, skips the rest, checks the
// syntax and the nesting bound as it goes, and gives up (throws GiveUp) at the first
// thing it does not read exactly as the checked parser would. The caller then reads the
// document again with the checked parser, which finds and reports the fault (or accepts
// what this reader was too cautious to).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scenefiles {

class JsonScanner {
public:
    struct GiveUp {};

    JsonScanner(std::string_view text, int maxDepth);

    size_t Offset() const { return static_cast<size_t>(at_ - begin_); }
    // The next character after white space, '\0' at the end; nothing is consumed.
    char Peek();
    // The document is done: only white space is left.
    void ExpectEnd();

    // Containers: BeginObject, then FirstMember / NextMember until they answer false,
    // each leaving the member's value to be read or skipped; arrays likewise.
    void BeginObject();
    bool FirstMember(std::string_view* key);
    bool NextMember(std::string_view* key);
    void BeginArray();
    bool FirstItem();
    bool NextItem();

    // A string; the view lasts until the next string is read.
    std::string_view ReadString();
    // Digits only, as the parser reads an unsigned integer.
    uint64_t ReadUnsigned();
    // Any number, converted as the parser converts it.
    double ReadNumber();
    bool ReadBool();
    // Consumes a null and says so; anything else is left.
    bool ReadNull();
    // Any value, checked and skipped.
    void SkipValue();

private:
    [[noreturn]] static void Fail() { throw GiveUp(); }
    void SkipSpace();
    void Expect(char c);
    void Enter();
    void Leave() { --depth_; }
    void SkipLiteral(const char* word);
    // The number's text, checked against the grammar; integer tells it has neither
    // fraction nor exponent.
    std::string_view NumberToken(bool* integer);
    void DecodeEscape(std::string& out);
    void CheckMultiByte();

    const char* begin_;
    const char* at_;
    const char* end_;
    int maxDepth_;
    int depth_ = 0;
    std::string decoded_;
};

}  // namespace scenefiles
