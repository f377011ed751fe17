#pragma once
// Reading files in tests: a whole file of this machine, and the lines and tab-separated fields
// of a fixture under tests/data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The path of a fixture, relative to tests/data ("shell/settings_keys.tsv").
inline std::filesystem::path DataPath(const std::string& relative)
{
    return std::filesystem::path(SORVANE_TEST_DATA_DIR) / relative;
}

// The lines of a fixture without their line ends, leaving out empty lines and comment lines
// (starting with '#'); a fixture that cannot be read fails the test.
inline std::vector<std::string> ReadDataLines(const std::string& relative)
{
    std::ifstream in(DataPath(relative), std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read the fixture " << relative;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

// The fields of a line between the separators ("a\t\tb" gives "a", "", "b").
inline std::vector<std::string> SplitFields(const std::string& line, char separator = '\t')
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// The lines of a fixture (as ReadDataLines) split into their tab-separated fields.
inline std::vector<std::vector<std::string>> ReadDataTable(const std::string& relative)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : ReadDataLines(relative)) rows.push_back(SplitFields(line));
    return rows;
}

}  // namespace testsupport

// The arrowhead library the plug-in ships.
inline const std::string kArrowheads =
    std::string(SORVANE_SOURCE_DIR) + "/src/resources/Arrowheads.ai";
