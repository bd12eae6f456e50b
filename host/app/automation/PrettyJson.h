// JSON text laid out as the JSON library's dump with an indent of two lays it out, written
// value by value, so that a large document (the dump of a big scene) needs no values
// built first. Strings are UTF-8; bytes that are not are replaced as the library does.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenehost {
namespace automation {

class PrettyJson {
public:
    explicit PrettyJson(std::string& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // A member of the open object; its value follows.
    void Key(const std::string& key);
    void String(const std::string& utf8);
    void Bool(bool value);
    void Unsigned(unsigned long long value);
    void Null();
    // A value of the library's own, laid out at this depth.
    void Value(const nlohmann::ordered_json& value);
    // JSON text, laid out at this depth as if its value had been built and written: read
    // event by event, so that a large text (the view report of a big diagram) costs no
    // values. False, writing nothing, when the text is not one JSON value.
    bool Copy(const char* begin, const char* end);

private:
    void BeginValue();
    void Open(char bracket);
    void Close(char bracket);
    void Indent();

    friend class CopyEvents;

    std::string& out_;
    std::vector<bool> empty_;  // per open container: nothing in it yet
    bool afterKey_ = false;
};

}  // namespace automation
}  // namespace scenehost
