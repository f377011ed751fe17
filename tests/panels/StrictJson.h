#pragma once
// Reads a panel message the way a panel does: one JSON value, the whole text, strictly (invalid
// UTF-8, raw control bytes, a bad number or trailing text fail), keys kept in their order. Keys
// repeated within one object are listed apart, since the parser itself lets the later one win.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace paneltest {

struct StrictJson {
    bool ok = false;
    std::string error;  // the parser's message when not ok
    nlohmann::ordered_json value;
    std::vector<std::string> repeatedKeys;
};

inline StrictJson ParseStrictJson(std::string_view text)
{
    using Json = nlohmann::ordered_json;
    StrictJson result;
    std::vector<std::set<std::string>> openObjects;
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            openObjects.pop_back();
        } else if (event == Json::parse_event_t::key) {
            const std::string key = parsed.get<std::string>();
            if (!openObjects.back().insert(key).second) result.repeatedKeys.push_back(key);
        }
        return true;
    };
    try {
        result.value = Json::parse(text.begin(), text.end(), noteKeys);
        result.ok = true;
    } catch (const Json::exception& e) {
        result.error = e.what();
    }
    return result;
}

// The keys of a parsed object in their order.
inline std::vector<std::string> KeysOf(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

}  // namespace paneltest
