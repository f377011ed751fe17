#include "SvgText.h"

#include "hostsim/Json.h"

namespace hostsim {

std::string SvgNumber(double value) { return JsonNumber(value); }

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
