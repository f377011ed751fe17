#pragma once
// Internal: text pieces shared by the SVG writers.

#include <string>
#include <string_view>

namespace hostsim {

// A number in the shortest form that reads back as the same double.
std::string SvgNumber(double value);

// Text with & < > " escaped for an XML attribute or element.
std::string XmlEscape(std::string_view text);

}  // namespace hostsim
