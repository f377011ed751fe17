/*
 * Turns values into SVG text: SvgNumber gives the shortest decimal that reads back as the same
 * double, or "null" for NaN and infinities, and XmlEscape replaces &, <, > and the double quote
 * with entities, passing every other byte through.
 */
#include "SvgText.h"

#include <charconv>
#include <cmath>

namespace hostsim {

std::string SvgNumber(double value)
{
    if (!std::isfinite(value)) return "null";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string XmlEscape(std::string_view s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace hostsim
