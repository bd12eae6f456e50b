// The one way a scene document reports a fault while it is read: where in the document
// (a member path such as "nodes[3].parent", or "line 4, column 7") and what is wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace scenefiles {

class FileFault : public std::runtime_error {
public:
    FileFault(std::string place, const std::string& message) : std::runtime_error(message), place_(std::move(place)) {}
    const std::string& Place() const { return place_; }

    // "file: place: message", or "file: message" when the fault has no place.
    std::string Describe(const std::string& file) const {
        return place_.empty() ? file + ": " + what() : file + ": " + place_ + ": " + what();
    }

private:
    std::string place_;
};

// A document's bytes as a message shows them: printable ASCII and the characters of any
// script as they stand (messages are UTF-8), a backslash doubled, and every other byte as
// \xNN (controls, C1 controls and direction marks among them, and bytes that are not
// UTF-8), so that a damaged file can put neither control characters nor broken text into
// a log or a terminal.
std::string EscapeBytes(std::string_view bytes);
// The same in double quotes, a double quote inside as \".
std::string QuoteBytes(std::string_view bytes);

}  // namespace scenefiles
