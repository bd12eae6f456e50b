// The library's layout: a container's entries each on a line of their own, indented two
// spaces a level, ", " never, ": " after keys, and empty containers as "{}" and "[]".
#include "PrettyJson.h"

#include "JsonText.h"

namespace scenehost {
namespace automation {

void PrettyJson::Indent() { out_.append(2 * empty_.size(), ' '); }

// An array's entry starts a line; a member's value follows its key.
void PrettyJson::BeginValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (empty_.empty()) return;
    out_ += empty_.back() ? "\n" : ",\n";
    empty_.back() = false;
    Indent();
}

void PrettyJson::Key(const std::string& key) {
    out_ += empty_.back() ? "\n" : ",\n";
    empty_.back() = false;
    Indent();
    scenefiles::AppendJsonString(out_, key);
    out_ += ": ";
    afterKey_ = true;
}

void PrettyJson::Open(char bracket) {
    BeginValue();
    out_ += bracket;
    empty_.push_back(true);
}

void PrettyJson::Close(char bracket) {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) {
        out_ += '\n';
        Indent();
    }
    out_ += bracket;
}

void PrettyJson::String(const std::string& utf8) {
    BeginValue();
    scenefiles::AppendJsonString(out_, utf8);
}

void PrettyJson::Bool(bool value) {
    BeginValue();
    out_ += value ? "true" : "false";
}

void PrettyJson::Unsigned(unsigned long long value) {
    BeginValue();
    scenefiles::AppendJsonUnsigned(out_, value);
}

void PrettyJson::Null() {
    BeginValue();
    out_ += "null";
}

// The library's text is shifted to this depth: its strings hold no line breaks, so every
// line break is one of the layout's.
void PrettyJson::Value(const nlohmann::ordered_json& value) {
    BeginValue();
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string shift(2 * empty_.size(), ' ');
    for (char c : text) {
        out_ += c;
        if (c == '\n') out_ += shift;
    }
}

// The parser's events written straight to a PrettyJson; numbers as the library writes them.
class CopyEvents {
public:
    using Json = nlohmann::ordered_json;

    explicit CopyEvents(PrettyJson& out) : out_(out) {}

    bool null() {
        out_.Null();
        return true;
    }
    bool boolean(bool value) {
        out_.Bool(value);
        return true;
    }
    bool number_integer(Json::number_integer_t value) { return Scalar(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) {
        out_.Unsigned(value);
        return true;
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Scalar(Json(value)); }
    bool string(Json::string_t& value) {
        out_.String(value);
        return true;
    }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        out_.BeginObject();
        return true;
    }
    bool key(Json::string_t& key) {
        out_.Key(key);
        return true;
    }
    bool end_object() {
        out_.EndObject();
        return true;
    }
    bool start_array(std::size_t) {
        out_.BeginArray();
        return true;
    }
    bool end_array() {
        out_.EndArray();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    bool Scalar(const Json& value) {
        out_.BeginValue();
        out_.out_ += value.dump();
        return true;
    }

    PrettyJson& out_;
};

bool PrettyJson::Copy(const char* begin, const char* end) {
    // Checked first, so that nothing is written for a text that turns out broken.
    if (!nlohmann::ordered_json::accept(begin, end)) return false;
    CopyEvents events(*this);
    return nlohmann::ordered_json::sax_parse(begin, end, &events);
}

}  // namespace automation
}  // namespace scenehost
