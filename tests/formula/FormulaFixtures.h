/*
 * Test helpers for the SVG fixtures under SORVANE_TEST_DATA_DIR's formula folder. FixturePath
 * builds every path from that build-time macro, and both ReadFixture and FixtureNames rely on it.
 * BrowserForm works on text alone and can be applied to whatever ReadFixture returns.
 */
#pragma once
// The team's MathJax output in tests/data/formula: reading the files, and the form a browser's
// outerHTML gives the same SVG.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace formulatest {

inline std::string FixturePath(const std::string& name)
{
    return std::string(SORVANE_TEST_DATA_DIR) + "/formula/" + name;
}

inline std::string ReadFixture(const std::string& name)
{
    // Binary mode keeps line endings byte for byte; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    // FixturePath("") names the formula folder itself; directory_iterator throws if it is missing.
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath(""))) {
        if (entry.path().extension() == ".svg") names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting gives callers a stable order.
    std::sort(names.begin(), names.end());
    return names;
}

// The same SVG as a browser's outerHTML writes it: end tags for empty elements, '<' and '>'
// unescaped in data-latex values, no xmlns on nested svg elements.
inline std::string BrowserForm(const std::string& svg)
{
    std::string out;
    std::size_t pos = 0;
    // The first <svg tag keeps its xmlns; every later one loses it.
    bool rootSeen = false;
    while (pos < svg.size()) {
        const std::size_t open = svg.find('<', pos);
        if (open == std::string::npos) break;
        const std::size_t close = svg.find('>', open);
        // Text between tags is copied unchanged.
        out.append(svg, pos, open - pos);
        std::string tag = svg.substr(open, close + 1 - open);
        if (tag.rfind("<svg", 0) == 0) {
            const std::string xmlns = " xmlns=\"http://www.w3.org/2000/svg\"";
            const std::size_t at = tag.find(xmlns);
            if (rootSeen && at != std::string::npos) tag.erase(at, xmlns.size());
            rootSeen = true;
        }
        const std::size_t latex = tag.find("data-latex=\"");
        if (latex != std::string::npos) {
            // 12 is the length of data-latex=" so begin is the value's first character.
            const std::size_t begin = latex + 12;
            std::string value = tag.substr(begin, tag.find('"', begin) - begin);
            // The old length is kept because unescaping shrinks the value: "a&lt;b" (6) becomes
            // "a<b" (3), replacing 6 characters with 3.
            const std::size_t length = value.size();
            for (const auto& [entity, raw] :
                 {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}}) {
                for (std::size_t at = value.find(entity); at != std::string::npos;
                     at = value.find(entity, at)) {
                    value.replace(at, entity.size(), raw);
                }
            }
            tag.replace(begin, length, value);
        }
        // Self-closing tags get an explicit end tag: <path d="M0"/> finds the space at 5 and
        // becomes <path d="M0"></path>, while <g/> stops at '/' and becomes <g></g>.
        if (tag.size() > 2 && tag[tag.size() - 2] == '/') {
            const std::size_t nameEnd = tag.find_first_of(" />", 1);
            tag = tag.substr(0, tag.size() - 2) + "></" + tag.substr(1, nameEnd - 1) + ">";
        }
        out += tag;
        pos = close + 1;
    }
    // Any text after the last tag.
    out.append(svg, pos);
    return out;
}

}  // namespace formulatest
