// The one way a scene document reports a fault while it is read: where in the document
// (a member path such as "nodes[3].parent", or "line 4, column 7") and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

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

}  // namespace scenefiles
