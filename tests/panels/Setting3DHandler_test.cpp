// The 3D setting panel's answer: entries evaluated as constant formulas, the bad ones reported
// in one alert and to the panel while the good ones are stored, and the keys of the matrix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "panels/PanelHandlerTest.h"
#include "panels/StrictJson.h"

namespace {

using paneltest::Pairs;

class Setting3DHandlerTest : public paneltest::PanelHandlerTest {
protected:
    // An answer of all eighteen entries with text "i + 1" for entry i, then the changes.
    static Pairs Answer(const Pairs& changes)
    {
        Pairs pairs;
        for (int i = 0; i < kSetting3DEntryCount; ++i)
            pairs.push_back({std::string(kSetting3DKeys[i]), std::to_string(i) + "+1"});
        pairs.insert(pairs.end(), changes.begin(), changes.end());
        return pairs;
    }
};

// A full valid answer stores values with their texts and hides the panel.
TEST_F(Setting3DHandlerTest, ValidAnswerIsStoredAndClosesThePanel)
{
    SetShown(&Sorvane::setting3DPanel, true);
    Send(&Sorvane::setting3DPanel, Answer({{"xDeg", "180+45"}}));
    EXPECT_EQ(p_->setting3D.values[0], 225.0);
    EXPECT_EQ(p_->setting3D.texts[0], "180+45");
    for (int i = 1; i < kSetting3DEntryCount; ++i) {
        EXPECT_EQ(p_->setting3D.values[i], i + 1.0) << i;
        EXPECT_EQ(p_->setting3D.texts[i], std::to_string(i) + "+1") << i;
    }
    EXPECT_FALSE(Shown(&Sorvane::setting3DPanel));
    EXPECT_TRUE(Messages(&Sorvane::setting3DPanel).empty());
}

// One bad entry: its messages in one alert, "checkInputError" with its key, the panel open, the
// entry as it was and the other seventeen stored.
TEST_F(Setting3DHandlerTest, BadEntryIsReportedAndTheRestStored)
{
    SetShown(&Sorvane::setting3DPanel, true);
    const std::size_t alerts = t_.host.alerts.size();
    const std::string oldText = p_->setting3D.texts[7];
    const double oldValue = p_->setting3D.values[7];
    Send(&Sorvane::setting3DPanel, Answer({{"mat12", "1+"}}));

    ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
    const std::string& alert = t_.host.alerts.back();
    EXPECT_EQ(alert.rfind("mat12: ", 0), 0u) << alert;
    const auto messages = Messages(&Sorvane::setting3DPanel);
    ASSERT_EQ(messages.size(), 1u);
    const auto parsed = paneltest::ParseStrictJson(messages[0]);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.value["messageType"], "checkInputError");
    EXPECT_EQ(parsed.value["errorIDList"], nlohmann::ordered_json::array({"mat12"}));
    EXPECT_TRUE(Shown(&Sorvane::setting3DPanel));

    EXPECT_EQ(p_->setting3D.texts[7], oldText);
    EXPECT_EQ(p_->setting3D.values[7], oldValue);
    for (int i = 0; i < kSetting3DEntryCount; ++i) {
        if (i != 7) {
            EXPECT_EQ(p_->setting3D.values[i], i + 1.0) << i;
        }
    }
}

constexpr const char* kRatioRefused =
    "길이비의 절댓값이 0.001 이상 1000 이하여야 공간도형을 그립니다.";
constexpr const char* kMatrixRefused = "행렬 성분의 절댓값이 1000 이하여야 공간도형을 그립니다.";

// An entry whose value is not finite, whose key is missing, or with which the space figures
// would not be drawn whole (a length ratio of 0, or of a magnitude outside [0.001, 1000]; a
// matrix entry beyond 1000) is refused as one that does not parse: "checkInputError" with its
// key, one alert whose line names it and says why, its old text and value kept; the other
// entries are stored.
TEST_F(Setting3DHandlerTest, NonFiniteMissingAndUndrawableEntriesAreRefused)
{
    struct Case {
        const char* key;
        const char* text;  // null: the key is left out of the answer
        int entry;
        const char* why = nullptr;  // the alert's text after the key, when the test fixes it
    };
    const Case cases[] = {{"xDeg", "1/0", 0},
                          {"xRatio", "0/0", 3},
                          {"xDeg", "10^400", 0},
                          {"mat11", "1/0", 6},
                          {"zDeg", "-1/0", 2},
                          {"yRatio", nullptr, 4},
                          {"mat34", nullptr, 17},
                          {"zRatio", "0", 5, kRatioRefused},
                          {"xRatio", "1-1", 3, kRatioRefused},
                          {"xRatio", "10^{12}", 3, kRatioRefused},
                          {"yRatio", "10^{300}", 4, kRatioRefused},
                          {"yRatio", "1000.5", 4, kRatioRefused},
                          {"zRatio", "-2000", 5, kRatioRefused},
                          {"zRatio", "0.0009", 5, kRatioRefused},
                          {"xRatio", "10^{-300}", 3, kRatioRefused},
                          {"mat11", "10^{12}", 6, kMatrixRefused},
                          {"mat22", "-1001", 11, kMatrixRefused},
                          {"mat14", "10^{4}", 9, kMatrixRefused}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.text != nullptr ? c.text : "missing"));
        Send(&Sorvane::setting3DPanel, Answer({}));
        const std::string oldText = p_->setting3D.texts[c.entry];
        const double oldValue = p_->setting3D.values[c.entry];
        const std::size_t alerts = t_.host.alerts.size();
        const std::size_t sent = Messages(&Sorvane::setting3DPanel).size();
        SetShown(&Sorvane::setting3DPanel, true);

        Pairs answer = Answer({});
        std::erase_if(answer, [&](const auto& pair) { return pair.first == c.key; });
        if (c.text != nullptr) answer.push_back({c.key, c.text});
        Send(&Sorvane::setting3DPanel, answer);

        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back().rfind(std::string(c.key) + ": ", 0), 0u)
            << t_.host.alerts.back();
        EXPECT_GT(t_.host.alerts.back().size(), std::string(c.key).size() + 2);
        if (c.why != nullptr) {
            EXPECT_EQ(t_.host.alerts.back(), std::string(c.key) + ": " + c.why + "\n");
        }
        const auto messages = Messages(&Sorvane::setting3DPanel);
        ASSERT_EQ(messages.size(), sent + 1);
        const auto parsed = paneltest::ParseStrictJson(messages.back());
        ASSERT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.value["messageType"], "checkInputError");
        EXPECT_EQ(parsed.value["errorIDList"], nlohmann::ordered_json::array({c.key}));
        EXPECT_TRUE(Shown(&Sorvane::setting3DPanel));
        EXPECT_EQ(p_->setting3D.texts[c.entry], oldText);
        EXPECT_EQ(p_->setting3D.values[c.entry], oldValue);
        for (int i = 0; i < kSetting3DEntryCount; ++i) {
            if (i != c.entry) {
                EXPECT_EQ(p_->setting3D.values[i], i + 1.0) << i;
            }
        }
    }
}

// A matrix whose first three columns would all be 0 sends the space to one point: the linear
// entries the answer changed are refused together (one alert line naming them and why,
// "checkInputError" with their keys) and keep their values, while the other entries, the
// translation among them, are stored. Flattening the space (a column or a row of 0s) is taken.
TEST_F(Setting3DHandlerTest, AMatrixThatSendsTheSpaceToOnePointIsRefused)
{
    const std::string why =
        "행렬의 1~3열 성분이 모두 0이면 공간도형이 한 점에 모여 그릴 수 없습니다.\n";
    const std::vector<std::string> linear = {"mat11", "mat12", "mat13", "mat21", "mat22",
                                             "mat23", "mat31", "mat32", "mat33"};
    // The nine linear entries at 0, the z column's at `last`, then the other changes.
    const auto zeros = [&](const char* last, const Pairs& more) {
        Pairs pairs;
        for (const std::string& key : linear) pairs.push_back({key, key == "mat33" ? last : "0"});
        pairs.insert(pairs.end(), more.begin(), more.end());
        return pairs;
    };
    const struct {
        const char* what;
        Pairs first;                      // answered before, and taken
        Pairs changes;                    // the answer, over Answer({})
        std::vector<std::string> marked;  // empty: taken
    } rows[] = {
        {"every linear entry 0 at once", {}, zeros("1-1", {{"mat14", "5"}}), linear},
        {"the last one left made 0", zeros("2", {}), zeros("0", {{"mat14", "5"}}), {"mat33"}},
        {"the z column 0: the space flattened",
         {},
         {{"mat13", "0"}, {"mat23", "0"}, {"mat33", "0"}, {"mat14", "5"}},
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Send(&Sorvane::setting3DPanel, Answer(row.first));
        const Setting3D before = p_->setting3D;
        const std::size_t alerts = t_.host.alerts.size();
        const std::size_t sent = Messages(&Sorvane::setting3DPanel).size();
        SetShown(&Sorvane::setting3DPanel, true);
        Send(&Sorvane::setting3DPanel, Answer(row.changes));

        EXPECT_EQ(p_->setting3D.values[9], 5.0);  // mat14, the translation
        if (row.marked.empty()) {
            EXPECT_EQ(t_.host.alerts.size(), alerts);
            EXPECT_FALSE(Shown(&Sorvane::setting3DPanel));
            EXPECT_EQ(p_->setting3D.values[16], 0.0);
            continue;
        }
        std::string names;
        for (const std::string& key : row.marked) names += (names.empty() ? "" : ", ") + key;
        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back(), names + ": " + why);
        const auto messages = Messages(&Sorvane::setting3DPanel);
        ASSERT_EQ(messages.size(), sent + 1);
        const auto parsed = paneltest::ParseStrictJson(messages.back());
        ASSERT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.value["errorIDList"], nlohmann::ordered_json(row.marked));
        EXPECT_TRUE(Shown(&Sorvane::setting3DPanel));
        bool anyLinear = false;
        for (int i = 6; i < kSetting3DEntryCount; ++i) {
            if ((i - 6) % 4 == 3) continue;
            anyLinear = anyLinear || p_->setting3D.values[i] != 0.0;
            const bool refused = std::find(row.marked.begin(), row.marked.end(),
                                           kSetting3DKeys[i]) != row.marked.end();
            if (refused) {
                EXPECT_EQ(p_->setting3D.texts[i], before.texts[i]) << i;
                EXPECT_EQ(p_->setting3D.values[i], before.values[i]) << i;
            }
        }
        EXPECT_TRUE(anyLinear);
    }
}

// Ratios and matrix entries the figures can be drawn with are taken as before: a ratio down to
// 0.001 and up to 1000 in magnitude (a negative one turns its axis round), a matrix entry up to
// 1000 in magnitude, 0 among them (the space flattened); the angles take any finite value.
TEST_F(Setting3DHandlerTest, RatiosAndMatrixEntriesWithinTheirRangeAreTaken)
{
    const struct {
        const char* key;
        const char* text;
        int entry;
        double value;
    } cases[] = {{"xRatio", "0.001", 3, 0.001},   {"yRatio", "1000", 4, 1000.0},
                 {"zRatio", "-1", 5, -1.0},       {"zRatio", "-1000", 5, -1000.0},
                 {"xRatio", "2/3", 3, 2.0 / 3.0}, {"mat11", "0", 6, 0.0},
                 {"mat33", "-1000", 16, -1000.0}, {"mat24", "999.5", 13, 999.5},
                 {"xDeg", "10^{12}", 0, 1e12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        const std::size_t alerts = t_.host.alerts.size();
        SetShown(&Sorvane::setting3DPanel, true);
        Send(&Sorvane::setting3DPanel, Answer({{c.key, c.text}}));
        EXPECT_EQ(t_.host.alerts.size(), alerts);
        EXPECT_FALSE(Shown(&Sorvane::setting3DPanel));
        EXPECT_EQ(p_->setting3D.texts[c.entry], c.text);
        EXPECT_DOUBLE_EQ(p_->setting3D.values[c.entry], c.value);
    }
}

// After a refused "zRatio=0" the space axes keep the stored ratio: the three axes and the three
// segments of the frame marker each have a length, the z segment the stored 75 points.
TEST_F(Setting3DHandlerTest, SpaceAxesAfterARefusedRatio)
{
    Pairs answer;
    for (int i = 0; i < kSetting3DEntryCount; ++i)
        answer.push_back({std::string(kSetting3DKeys[i]), p_->setting3D.texts[i]});
    answer[5].second = "0";
    Send(&Sorvane::setting3DPanel, answer);
    EXPECT_EQ(p_->setting3D.values[5], 1.0);

    Send(&Sorvane::commandPanel, Pairs{{"title", "3"}, {"func", "0"}, {"type", "0"}});
    std::vector<double> lengths;
    for (const auto& [id, art] : t_.host.CurrentDocument()->arts) {
        if (art.kind != hostsim::ArtKind::Path || art.segments.size() != 2) continue;
        lengths.push_back(std::hypot(art.segments[1].p.x - art.segments[0].p.x,
                                     art.segments[1].p.y - art.segments[0].p.y));
    }
    ASSERT_EQ(lengths.size(), 6u);
    for (double length : lengths) EXPECT_GT(length, 1.0);
    EXPECT_EQ(std::count_if(lengths.begin(), lengths.end(),
                            [](double l) { return std::fabs(l - 75.0) < 1e-9; }),
              3);
}

// After a refused "xDeg=1/0" the space axes keep the stored angle and draw every path: the
// three axes and the three of the frame marker, all finite.
TEST_F(Setting3DHandlerTest, SpaceAxesAfterARefusedAngle)
{
    const double angle = p_->setting3D.values[0];
    Pairs answer;
    for (int i = 0; i < kSetting3DEntryCount; ++i)
        answer.push_back({std::string(kSetting3DKeys[i]), p_->setting3D.texts[i]});
    answer[0].second = "1/0";
    Send(&Sorvane::setting3DPanel, answer);
    EXPECT_EQ(p_->setting3D.values[0], angle);

    Send(&Sorvane::commandPanel, Pairs{{"title", "3"}, {"func", "0"}, {"type", "0"}});
    std::size_t paths = 0;
    for (const auto& [id, art] : t_.host.CurrentDocument()->arts) {
        if (art.kind != hostsim::ArtKind::Path) continue;
        ++paths;
        for (const PathSegment& s : art.segments) {
            EXPECT_TRUE(std::isfinite(s.p.x) && std::isfinite(s.p.y)) << id;
        }
    }
    EXPECT_EQ(paths, 6u);
}

// An alert with a format directive in the user's text shows it as it is.
TEST_F(Setting3DHandlerTest, AlertShowsTheTextAsItIs)
{
    Send(&Sorvane::setting3DPanel, Answer({{"yDeg", "%s%n("}}));
    ASSERT_FALSE(t_.host.alerts.empty());
    EXPECT_NE(t_.host.alerts.back().find("yDeg: "), std::string::npos);
    EXPECT_EQ(p_->setting3D.texts[1], "0");
}

// Matrix keys: "mat" row column names entry 6 + 4 (row - 1) + (column - 1); the characters after
// them do not count, so a later key of the same entry overwrites; keys outside the matrix change
// nothing.
TEST_F(Setting3DHandlerTest, MatrixKeysNameTheirEntries)
{
    struct Case {
        const char* key;
        int entry;  // -1: no entry
    };
    const Case cases[] = {{"mat11", 6},  {"mat23", 12}, {"mat34", 17}, {"mat41", -1}, {"mat15", -1},
                          {"mat10", -1}, {"mat1", -1},  {"mat", -1},   {"mat3", -1},  {"xdeg", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Pairs pairs = Answer({});
        pairs.push_back({c.key, "100"});
        Send(&Sorvane::setting3DPanel, pairs);
        for (int i = 0; i < kSetting3DEntryCount; ++i)
            EXPECT_EQ(p_->setting3D.values[i], i == c.entry ? 100.0 : i + 1.0) << i;
    }
    Send(&Sorvane::setting3DPanel, Answer({{"mat23", "5"}, {"mat23x", "6"}}));
    EXPECT_EQ(p_->setting3D.values[12], 6.0);
}

}  // namespace
