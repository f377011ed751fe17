/*
 * Scans the event text for <key>…</key> then <value>…</value> pairs and stores each one in the
 * caller's map, overwriting any value the key already has.
 */
#include "panels/KeyValueData.h"

#include <string_view>

void ParseKeyValueData(const char* data, KeyValueMap& map)
{
    if (data == nullptr) return;
    constexpr std::string_view kKeyOpen = "<key>";
    constexpr std::string_view kKeyClose = "</key>";
    constexpr std::string_view kValueOpen = "<value>";
    constexpr std::string_view kValueClose = "</value>";
    constexpr auto npos = std::string_view::npos;

    // The view ends at the first zero byte, since it is built from a C string.
    const std::string_view text(data);
    std::size_t position = 0;
    while (true) {
        const std::size_t keyOpen = text.find(kKeyOpen, position);
        if (keyOpen == npos) return;
        const std::size_t keyStart = keyOpen + kKeyOpen.size();
        const std::size_t keyClose = text.find(kKeyClose, keyStart);
        if (keyClose == npos) return;
        // The value search starts after "</key>", so anything between the key and its value is
        // skipped.
        const std::size_t valueOpen = text.find(kValueOpen, keyClose + kKeyClose.size());
        if (valueOpen == npos) return;
        const std::size_t valueStart = valueOpen + kValueOpen.size();
        const std::size_t valueClose = text.find(kValueClose, valueStart);
        if (valueClose == npos) return;
        map[std::string(text.substr(keyStart, keyClose - keyStart))] =
            std::string(text.substr(valueStart, valueClose - valueStart));
        // Searching on after "</value>" means a value that contains "<key>" is not scanned for
        // pairs. Example: "<key>a</key><value>1</value><key>b</key>" stores a=1, then finds no
        // value for b and returns.
        position = valueClose + kValueClose.size();
    }
}
