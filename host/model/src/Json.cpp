#include "hostsim/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace hostsim {

std::string JsonQuote(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

std::string JsonNumber(double value)
{
    if (!std::isfinite(value)) return "null";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void JsonBuilder::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonBuilder& JsonBuilder::BeginObject()
{
    BeforeValue();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonBuilder& JsonBuilder::EndObject()
{
    out_ += '}';
    first_.pop_back();
    return *this;
}

JsonBuilder& JsonBuilder::BeginArray()
{
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonBuilder& JsonBuilder::EndArray()
{
    out_ += ']';
    first_.pop_back();
    return *this;
}

JsonBuilder& JsonBuilder::Key(std::string_view key)
{
    BeforeValue();
    out_ += JsonQuote(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonBuilder& JsonBuilder::String(std::string_view utf8)
{
    BeforeValue();
    out_ += JsonQuote(utf8);
    return *this;
}

JsonBuilder& JsonBuilder::Number(double value)
{
    BeforeValue();
    out_ += JsonNumber(value);
    return *this;
}

JsonBuilder& JsonBuilder::Int(std::int64_t value)
{
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonBuilder& JsonBuilder::Bool(bool value)
{
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonBuilder& JsonBuilder::Null()
{
    BeforeValue();
    out_ += "null";
    return *this;
}

JsonBuilder& JsonBuilder::Raw(std::string_view json)
{
    BeforeValue();
    out_ += json;
    return *this;
}

}  // namespace hostsim

namespace hostsim {

namespace {

const JsonValue& NullValue()
{
    static const JsonValue v;
    return v;
}

class JsonReader {
public:
    explicit JsonReader(std::string_view s) : s_(s) {}

    bool Value(JsonValue* v, int depth)
    {
        if (depth > 200) return false;
        Skip();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v->kind = JsonValue::Kind::String;
            return String(&v->string);
        }
        if (Word("true")) {
            v->kind = JsonValue::Kind::Bool;
            v->boolean = true;
            return true;
        }
        if (Word("false")) {
            v->kind = JsonValue::Kind::Bool;
            return true;
        }
        if (Word("null")) return true;
        return Number(v);
    }

    bool AtEnd()
    {
        Skip();
        return i_ == s_.size();
    }

private:
    void Skip()
    {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    bool Word(std::string_view w)
    {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool Number(JsonValue* v)
    {
        const std::size_t start = i_;
        while (i_ < s_.size() &&
               (std::string_view("+-0123456789.eE").find(s_[i_]) != std::string_view::npos))
            ++i_;
        if (start == i_) return false;
        double d = 0;
        auto res = std::from_chars(s_.data() + start, s_.data() + i_, d);
        if (res.ec != std::errc() || res.ptr != s_.data() + i_) return false;
        v->kind = JsonValue::Kind::Number;
        v->number = d;
        return true;
    }
    bool String(std::string* out)
    {
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'u': {
                    if (i_ + 4 > s_.size()) return false;
                    unsigned code = 0;
                    auto res = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, code, 16);
                    if (res.ptr != s_.data() + i_ + 4) return false;
                    i_ += 4;
                    if (code < 0x80) {
                        *out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        *out += static_cast<char>(0xC0 | (code >> 6));
                        *out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        *out += static_cast<char>(0xE0 | (code >> 12));
                        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        *out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }
    bool Array(JsonValue* v, int depth)
    {
        v->kind = JsonValue::Kind::Array;
        ++i_;
        Skip();
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            return true;
        }
        while (true) {
            JsonValue item;
            if (!Value(&item, depth + 1)) return false;
            v->array.push_back(std::move(item));
            Skip();
            if (i_ >= s_.size()) return false;
            if (s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (s_[i_] == ']') {
                ++i_;
                return true;
            }
            return false;
        }
    }
    bool Object(JsonValue* v, int depth)
    {
        v->kind = JsonValue::Kind::Object;
        ++i_;
        Skip();
        if (i_ < s_.size() && s_[i_] == '}') {
            ++i_;
            return true;
        }
        while (true) {
            Skip();
            std::string key;
            if (i_ >= s_.size() || s_[i_] != '"' || !String(&key)) return false;
            Skip();
            if (i_ >= s_.size() || s_[i_] != ':') return false;
            ++i_;
            JsonValue item;
            if (!Value(&item, depth + 1)) return false;
            v->object.emplace_back(std::move(key), std::move(item));
            Skip();
            if (i_ >= s_.size()) return false;
            if (s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (s_[i_] == '}') {
                ++i_;
                return true;
            }
            return false;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](std::string_view key) const
{
    if (kind != Kind::Object) return NullValue();
    for (const auto& [k, v] : object) {
        if (k == key) return v;
    }
    return NullValue();
}

const JsonValue& JsonValue::operator[](std::size_t index) const
{
    if (kind != Kind::Array || index >= array.size()) return NullValue();
    return array[index];
}

std::optional<JsonValue> ParseJson(std::string_view text)
{
    JsonReader r(text);
    JsonValue v;
    if (!r.Value(&v, 0) || !r.AtEnd()) return std::nullopt;
    return v;
}

}  // namespace hostsim
