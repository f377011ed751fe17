// Incoming panel data: pairs found by plain byte searches, taken byte for byte, and the order in
// which the handlers visit the keys.

#include "panels/KeyValueData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs InOrder(const KeyValueMap& map) { return Pairs(map.begin(), map.end()); }

TEST(KeyValueData, PairsAreReadByteForByteUntilAPairIsIncomplete)
{
    const struct {
        const char* name;
        std::string data;
        Pairs expected;
    } cases[] = {
        {"close request", "closePanel", {}},
        {"empty", "", {}},
        {"one pair", "<key>a</key><value>1</value>", {{"a", "1"}}},
        {"key without value", "<key>a</key><value>1</value><key>b</key>", {{"a", "1"}}},
        {"value without end", "<key>a</key><value>1</value><key>b</key><value>2", {{"a", "1"}}},
        {"key without end", "<key>a</key><value>1</value><key>b<value>2</value>", {{"a", "1"}}},
        {"repeated key", "<key>a</key><value>1</value><key>a</key><value>2</value>", {{"a", "2"}}},
        {"text around tags is skipped",
         "x<key>a</key> junk <value>1</value>--<key>b</key>\n<value>2</value>tail",
         {{"a", "1"}, {"b", "2"}}},
        {"no decoding",
         "<key>t</key><value>&lt;b&gt; a\\nb &amp;</value>",
         {{"t", "&lt;b&gt; a\\nb &amp;"}}},
        {"no trimming",
         "<key> k</key><value> v </value><key>k</key><value>w</value>",
         {{" k", " v "}, {"k", "w"}}},
        {"empty key and value", "<key></key><value></value>", {{"", ""}}},
        // The first "</key>" ends the key, whatever it holds.
        {"tag text inside a key", "<key>a<value>x</key><value>1</value>", {{"a<value>x", "1"}}},
        {"value holding a key tag",
         "<key>a</key><value><key>b</key></value>",
         {{"a", "<key>b</key>"}}},
        {"UTF-8 bytes",
         "<key>title</key><value>\xEC\xA0\x9C\xEB\xAA\xA9</value>",
         {{"title", "\xEC\xA0\x9C\xEB\xAA\xA9"}}},
        {"stops at a zero byte",
         "<key>a</key><value>1</value>\0<key>b</key><value>2</value>"s,
         {{"a", "1"}}},
    };
    for (const auto& c : cases) {
        KeyValueMap map;
        ParseKeyValueData(c.data.c_str(), map);
        EXPECT_EQ(InOrder(map), c.expected) << c.name;
    }
}

TEST(KeyValueData, EarlierEntriesStayAndALaterValueReplacesThem)
{
    KeyValueMap map{{"a", "old"}, {"z", "kept"}};
    ParseKeyValueData("closePanel", map);
    ParseKeyValueData(nullptr, map);
    EXPECT_EQ(InOrder(map), (Pairs{{"a", "old"}, {"z", "kept"}}));
    ParseKeyValueData("<key>a</key><value>new</value><key>b</key>", map);
    EXPECT_EQ(InOrder(map), (Pairs{{"a", "new"}, {"z", "kept"}}));
}

// Keys visit in the order of their bytes taken as unsigned: upper case before lower case, and a
// key starting with a byte above 0x7F (Korean text) after every ASCII key.
TEST(KeyValueData, KeysVisitInUnsignedByteOrder)
{
    KeyValueMap map;
    ParseKeyValueData(
        "<key>title</key><value>t</value>"
        "<key>\xEA\xB0\x80</key><value>k</value>"
        "<key>parameterValue1</key><value>p</value>"
        "<key>func</key><value>f</value>"
        "<key>check1</key><value>c</value>"
        "<key>MathJaxSVG1</key><value>m</value>",
        map);
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"MathJaxSVG1", "check1", "func", "parameterValue1",
                                              "title", "\xEA\xB0\x80"}));
}

}  // namespace
