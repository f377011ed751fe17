#pragma once
// A small JSON text builder: commas and nesting are handled here, values are appended in order.
// Numbers are written in the shortest form that reads back as the same double; non-finite
// numbers become null. Strings are UTF-8 and escaped as JSON requires.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostsim {

std::string JsonQuote(std::string_view utf8);
std::string JsonNumber(double value);

class JsonBuilder {
public:
    JsonBuilder& BeginObject();
    JsonBuilder& EndObject();
    JsonBuilder& BeginArray();
    JsonBuilder& EndArray();
    // The key of the next value inside an object.
    JsonBuilder& Key(std::string_view key);
    JsonBuilder& String(std::string_view utf8);
    JsonBuilder& Number(double value);
    JsonBuilder& Int(std::int64_t value);
    JsonBuilder& Bool(bool value);
    JsonBuilder& Null();
    // Appends already formed JSON text as one value.
    JsonBuilder& Raw(std::string_view json);
    const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

}  // namespace hostsim

namespace hostsim {

// A parsed JSON value, for tests that read what the host wrote.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;  // in written order

    // The member of an object (null value when absent or not an object).
    const JsonValue& operator[](std::string_view key) const;
    // The element of an array (null value when out of range or not an array).
    const JsonValue& operator[](std::size_t index) const;
    std::size_t size() const { return kind == Kind::Array ? array.size() : object.size(); }
    bool IsNull() const { return kind == Kind::Null; }
};

// Parses a JSON text; nullopt when it is not valid JSON (trailing blanks allowed).
std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace hostsim
