// What every fuzz target checks besides the sanitizers: faults are reported with their
// place and a message of printable text only (a file's controls and broken bytes escaped),
// and the quick readers read nothing the checked readers would read otherwise.
#pragma once

#include "DescribeScene.h"
#include "FileFault.h"
#include "hostutil/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace fuzzcheck {

[[noreturn]] inline void Fault(const std::string& what, const std::string& detail = "") {
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

inline void Require(bool condition, const char* what, const std::string& detail = "") {
    if (!condition) Fault(what, detail);
}

// UTF-8 without controls of any kind: no C0 or C1 control, no DEL, no line, paragraph or
// direction mark.
inline bool Printable(const std::string& text) {
    if (!hostutil::IsValidUtf8(text)) return false;
    static const char* const kMarks[] = {"\u200E", "\u200F", "\u2028", "\u2029", "\u202A", "\u202B", "\u202C",
                                         "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069"};
    for (const char* mark : kMarks)
        if (text.find(mark) != std::string::npos) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    }
    return true;
}

inline void CheckMessage(const scenefiles::FileFault& fault) {
    Require(Printable(fault.Place()) && Printable(fault.what()), "a fault's message shows raw bytes",
            fault.Text());
}

// The checked reader's description, or nothing when it refuses the document (its message
// checked).
template <class Read>
std::optional<scenefiles::SceneDesc> Checked(Read&& read) {
    try {
        return read();
    } catch (const scenefiles::FileFault& fault) {
        CheckMessage(fault);
    }
    return std::nullopt;
}

inline void RequireAgreement(const std::optional<scenefiles::SceneDesc>& quick,
                             const std::optional<scenefiles::SceneDesc>& checked) {
    if (!quick) return;
    Require(checked.has_value(), "the quick reader read what the checked reader refuses");
    Require(scenefiles_test::Describe(*quick) == scenefiles_test::Describe(*checked),
            "the quick reader read otherwise than the checked reader",
            "quick:\n" + scenefiles_test::Describe(*quick) + "\nchecked:\n" + scenefiles_test::Describe(*checked));
}

}  // namespace fuzzcheck
