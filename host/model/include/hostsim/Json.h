#pragma once
// The host's JSON (the state dump, the log lines, and what tests read back): values are
// nlohmann::ordered_json, so members keep the order they were written in.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

using Json = nlohmann::ordered_json;

// The JSON text of a value on one line. Every invalid UTF-8 sequence in a string becomes U+FFFD,
// so the text is valid UTF-8 whatever bytes the host was handed. Numbers have the fewest digits
// that read back as the same double; whole numbers have no fraction ("100", not "100.0");
// non-finite numbers become null.
std::string JsonText(Json value);

// Parses a JSON text strictly (no comments, valid UTF-8 only, no number beyond a double's range);
// nullopt when it is not JSON, with the reader's message (and the byte offset of a fault of
// syntax) in *error when given. It never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace hostsim
