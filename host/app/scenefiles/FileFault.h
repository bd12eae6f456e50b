// The one way a scene document reports a fault while it is read: where in the document
// (a member path such as "nodes[3].parent", or "line 4, column 7") and what is wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace scenefiles {

class FileFault : public std::runtime_error {
public:
    // How the place and the message join: "nodes[3].parent: unknown id 7", or, with the
    // place as the subject of the message, "scenes[0].nodes lists node 0 twice".
    enum class Joint { Colon, Subject };

    FileFault(std::string place, const std::string& message, Joint joint = Joint::Colon)
        : std::runtime_error(message), place_(std::move(place)), joint_(joint) {}
    const std::string& Place() const { return place_; }

    // "place: message" (or "place message"), or the message alone when the fault has no place.
    std::string Text() const {
        if (place_.empty()) return what();
        return place_ + (joint_ == Joint::Subject ? " " : ": ") + what();
    }
    // "file: " and the text.
    std::string Describe(const std::string& file) const { return file + ": " + Text(); }

private:
    std::string place_;
    Joint joint_;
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
