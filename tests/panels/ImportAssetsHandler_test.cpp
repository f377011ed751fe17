// The import-assets panel's events: the asset's file found by code and suffix, placed at
// fontSize in the view's centre, flattened with the user's selection set aside, oversized pieces
// deleted; the alert for an asset that cannot be found or placed; the tool switch and the panel
// close after an import or an index out of range; "closePanel" and the options event.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/Json.h"
#include "hostsim/Model.h"
#include "panels/PanelHandlerTest.h"
#include "support/DataFiles.h"
#include "support/FailingArtBounds.h"

namespace {

using paneltest::Pairs;

constexpr const char* kNotFoundAlert =
    "에셋 코드가 올바른지, 파일이 누락되지 않았는지 확인해 보시기 바랍니다.";
constexpr const char* kGroup = "도형";
constexpr double kDefaultFontSize = 36.665;

// A 36 x 18 pt drawing of one rectangle.
constexpr const char* kCardSvg =
    R"(<svg width="36" height="18" viewBox="0 0 36 18"><rect width="36" height="18"/></svg>)";
// A drawing whose background is 1,000 pt wide.
constexpr const char* kWideSvg =
    R"(<svg width="1000" height="10"><rect width="1000" height="10" fill="#ffffff"/>)"
    R"(<rect x="495" width="10" height="10"/></svg>)";

class ImportAssetsHandlerTest : public paneltest::PanelHandlerTest {
protected:
    void SetUp() override
    {
        PanelHandlerTest::SetUp();
        if (HasFatalFailure()) return;
        t_.host.SetView(300, 200, 1.0);
        t_.WriteUserFile("assets/cards/card.svg", kCardSvg);
        t_.WriteUserFile("assets/cards/card_b.svg", kCardSvg);
        t_.WriteUserFile("assets/wide.svg", kWideSvg);
        t_.WriteUserFile("assets/plain.png",
                         testsupport::ReadFileText(testsupport::DataPath("host/placed/plain.png")));
        t_.WriteUserFile("assets/broken.png", "not a picture");
        p_->assetGroups = {"(기본)", kGroup};
        p_->assetFiles.clear();
        p_->assetFiles[kGroup] = {
            {"card", {"cards\\card.svg", kDefaultFontSize}},
            {"half", {"cards\\card.svg", kDefaultFontSize / 2}},
            {"card_b", {"cards\\card_b.svg", kDefaultFontSize}},
            {"lost_b", {"cards\\lost_b.svg", kDefaultFontSize}},
            {"lost", {"cards\\card.svg", kDefaultFontSize}},
            {"wide", {"wide.svg", kDefaultFontSize}},
            {"png", {"plain.png", kDefaultFontSize}},
            {"broken", {"broken.png", kDefaultFontSize}},
        };
        p_->closeImportAssetsPanelWhenExit = 1;
        p_->switchToSelectionToolWhenImportAssets = 1;
        SetShown(&Sorvane::importAssetsPanel, true);
        t_.host.alerts.clear();
    }

    void Import(const std::string& index, const std::string& code, const char* suffix = nullptr)
    {
        Pairs pairs = {{"assetsIndex", index}, {"assetsID", code}};
        if (suffix != nullptr) pairs.push_back({"assetsSuffix", suffix});
        Send(&Sorvane::importAssetsPanel, pairs);
    }

    // The files the host was asked to place, in order.
    std::vector<std::string> PlacedFiles()
    {
        std::vector<std::string> files;
        const std::vector<std::string>& lines = t_.host.LogLines();
        for (std::size_t i = logStart_; i < lines.size(); ++i) {
            const std::optional<hostsim::Json> entry = hostsim::ParseJson(lines[i]);
            if (entry && (*entry)["call"] == "ExecPlaceRequest")
                files.push_back((*entry)["file"].get<std::string>());
        }
        return files;
    }

    // The top-level arts of the current layer.
    std::vector<const hostsim::Art*> TopArts()
    {
        const hostsim::Document& doc = *t_.host.CurrentDocument();
        const hostsim::Art* root = doc.FindArt(doc.layers[doc.currentLayer].root);
        std::vector<const hostsim::Art*> arts;
        for (hostsim::ObjectId id : root->children) arts.push_back(doc.FindArt(id));
        return arts;
    }

    // The bounds of the first shape of the last imported group.
    ArtworkRect ImportedBounds()
    {
        const std::vector<const hostsim::Art*> arts = TopArts();
        ArtworkRect b;
        if (arts.empty()) return b;
        const hostsim::Art& rect = *t_.host.CurrentDocument()->FindArt(arts.back()->children.at(0));
        b.left = b.right = rect.segments[0].p.x;
        b.top = b.bottom = rect.segments[0].p.y;
        for (const PathSegment& s : rect.segments) {
            b.left = std::min(b.left, s.p.x);
            b.right = std::max(b.right, s.p.x);
            b.top = std::max(b.top, s.p.y);
            b.bottom = std::min(b.bottom, s.p.y);
        }
        return b;
    }

    const std::string kFolder = std::string(shelltest::kUserFolder) + "\\assets\\";
    std::size_t logStart_ = 0;
};

// The candidates are the code with its suffix, then the bare code; the first listed one whose
// file is present is placed and remembered for its group.
TEST_F(ImportAssetsHandlerTest, TheCodeWithItsSuffixIsTriedBeforeTheBareCode)
{
    struct Case {
        const char* name;
        const char* code;
        const char* suffix;
        const char* placed;  // relative to the assets folder
        const char* stored;
    };
    const Case cases[] = {
        {"suffixed code not listed", "card", "_x", "cards\\card.svg", "card"},
        {"suffixed code listed, its file missing", "lost", "_b", "cards\\card.svg", "lost"},
        {"suffixed code listed and present", "card", "_b", "cards\\card_b.svg", "card_b"},
        {"empty suffix", "card", "", "cards\\card.svg", "card"},
        {"no suffix", "card", nullptr, "cards\\card.svg", "card"},
    };
    for (const Case& c : cases) {
        logStart_ = t_.host.LogLines().size();
        p_->assetGroupIds.clear();
        Import("1", c.code, c.suffix);
        EXPECT_EQ(PlacedFiles(), std::vector<std::string>{kFolder + c.placed}) << c.name;
        EXPECT_EQ(p_->assetGroupIds[kGroup], c.stored) << c.name;
        EXPECT_EQ(t_.host.alerts, std::vector<std::string>{}) << c.name;
    }
}

// t = fontSize / the entry's size, about the asset's centre, moved to the view's centre; a size
// that is not a positive number places the asset at its own size.
TEST_F(ImportAssetsHandlerTest, TheAssetIsScaledToFontSizeAndCentredInTheView)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double fontSize;
        double entrySize;
        double scale;
    };
    const Case cases[] = {
        {"same size", kDefaultFontSize, kDefaultFontSize, 1.0},
        {"entry at half the size", kDefaultFontSize, kDefaultFontSize / 2, 2.0},
        {"entry without a size", kDefaultFontSize, 0.0, 1.0},
        {"negative entry size", kDefaultFontSize, -18.0, 1.0},
        {"entry size not a number", kDefaultFontSize, nan, 1.0},
        {"infinite entry size", kDefaultFontSize, inf, 1.0},
        {"font size not a number", nan, kDefaultFontSize, 1.0},
        {"quotient too large", 1e300, 1e-300, 1.0},
    };
    for (const Case& c : cases) {
        p_->styleSettings.fontSize = c.fontSize;
        p_->assetFiles[kGroup]["card"].fontSize = c.entrySize;
        t_.host.SetView(250, 150, 1.0);
        Import("1", "card");
        const ArtworkRect b = ImportedBounds();
        EXPECT_NEAR(b.right - b.left, 36 * c.scale, 1e-9) << c.name;
        EXPECT_NEAR(b.top - b.bottom, 18 * c.scale, 1e-9) << c.name;
        EXPECT_NEAR((b.left + b.right) / 2, 250, 1e-9) << c.name;
        EXPECT_NEAR((b.top + b.bottom) / 2, 150, 1e-9) << c.name;
    }
}

// The flattening keeps text and strokes as they are, and its block is disposed.
TEST_F(ImportAssetsHandlerTest, TheFlatteningIsPlayedWithItsParameters)
{
    Import("1", "card");
    ASSERT_EQ(t_.host.actions.size(), 1u);
    const hostsim::ActionRecord& action = t_.host.actions[0];
    EXPECT_EQ(action.event, "ai_plugin_flatten_transparency");
    EXPECT_EQ(action.dialogMode, 3);
    ASSERT_EQ(action.values.size(), 5u);
    EXPECT_EQ(action.values[0].key, "rstz");
    EXPECT_EQ(action.values[0].integer, 75);
    EXPECT_EQ(action.values[1].key, "rezl");
    EXPECT_EQ(action.values[1].real, 300.0);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(action.values[i].kind, hostsim::ActionValue::Kind::Boolean);
        EXPECT_FALSE(action.values[i].boolean) << action.values[i].key;
    }
    EXPECT_EQ(action.values[2].key, "ottx");
    EXPECT_EQ(action.values[3].key, "otsk");
    EXPECT_EQ(action.values[4].key, "ccxr");
    EXPECT_TRUE(t_.host.actionBlocks.empty());
    // The flattened asset is what is selected, and it was left whole.
    const std::vector<const hostsim::Art*> arts = TopArts();
    ASSERT_EQ(arts.size(), 1u);
    EXPECT_EQ(arts[0]->kind, hostsim::ArtKind::Group);
    EXPECT_NE(arts[0]->userAttrs & kArtSelected, 0);
}

// On a view 16 pt wide, a piece wider than 320 pt is deleted with what it holds; the user's own
// wide art, selected before the import, is neither flattened nor deleted.
TEST_F(ImportAssetsHandlerTest, OversizedPiecesOfTheAssetAloneAreDeleted)
{
    t_.host.SetView(300, 200, 64.0);
    const ArtHandle mine =
        t_.host.AddStraightPath({{-200, 200}, {800, 200}}, false, hostsim::BlackStroke(1), true);
    Import("1", "wide");
    ASSERT_NE(t_.host.FindArt(mine), nullptr);
    EXPECT_EQ(TopArts().size(), 1u);
    EXPECT_EQ(PlacedFiles().size(), 1u);

    // A small asset on the same view stays.
    Import("1", "card");
    EXPECT_EQ(TopArts().size(), 2u);
    EXPECT_NE(t_.host.FindArt(mine), nullptr);
}

// An asset that cannot be found or placed: one alert, nothing placed, the panel stays open and
// the tool stays. A code of 256 bytes or more is refused like an unknown one.
TEST_F(ImportAssetsHandlerTest, AnAssetThatCannotBeFoundOrPlacedIsReported)
{
    const std::string longest(255, 'k');
    p_->assetFiles[kGroup][longest] = {"plain.png", kDefaultFontSize};
    p_->assetFiles[kGroup][longest + "k"] = {"plain.png", kDefaultFontSize};
    struct Case {
        const char* name;
        std::string code;
        bool placed;
    };
    const Case cases[] = {
        {"unknown code", "nothing", false},           {"listed, file missing", "lost_b", false},
        {"file that is no picture", "broken", false}, {"code of 256 bytes", longest + "k", false},
        {"code of 255 bytes", longest, true},
    };
    for (const Case& c : cases) {
        t_.host.alerts.clear();
        t_.host.selectedToolName.clear();
        SetShown(&Sorvane::importAssetsPanel, true);
        const std::size_t before = TopArts().size();
        Import("1", c.code);
        EXPECT_EQ(TopArts().size(), before + (c.placed ? 1 : 0)) << c.name;
        EXPECT_EQ(t_.host.alerts,
                  c.placed ? std::vector<std::string>{} : std::vector<std::string>{kNotFoundAlert})
            << c.name;
        EXPECT_EQ(Shown(&Sorvane::importAssetsPanel), !c.placed) << c.name;
        EXPECT_EQ(t_.host.selectedToolName, c.placed ? "Adobe Select Tool" : "") << c.name;
    }
}

// After an import, and for an index outside the groups, the flags decide the tool switch and
// the panel close; an index outside places nothing and alerts nothing.
TEST_F(ImportAssetsHandlerTest, TheFlagsDecideTheToolSwitchAndThePanelClose)
{
    struct Case {
        const char* name;
        const char* index;
        int32_t close, switchTool;
        bool placed;
    };
    const Case cases[] = {
        {"import, both flags", "1", 1, 1, true},
        {"import, no flags", "1", 0, 0, true},
        {"import, close only", "1", 1, 0, true},
        {"index below", "-1", 1, 1, false},
        {"index past the groups", "2", 1, 1, false},
        {"index past the groups, no flags", "2", 0, 0, false},
    };
    for (const Case& c : cases) {
        t_.host.alerts.clear();
        t_.host.selectedToolName.clear();
        logStart_ = t_.host.LogLines().size();
        SetShown(&Sorvane::importAssetsPanel, true);
        p_->closeImportAssetsPanelWhenExit = c.close;
        p_->switchToSelectionToolWhenImportAssets = c.switchTool;
        Import(c.index, "card");
        EXPECT_EQ(PlacedFiles().size(), c.placed ? 1u : 0u) << c.name;
        EXPECT_TRUE(t_.host.alerts.empty()) << c.name;
        EXPECT_EQ(Shown(&Sorvane::importAssetsPanel), c.close == 0) << c.name;
        EXPECT_EQ(t_.host.selectedToolName, c.switchTool != 0 ? "Adobe Select Tool" : "") << c.name;
    }
}

TEST_F(ImportAssetsHandlerTest, ClosePanelAndTheOptionsEvent)
{
    p_->switchToSelectionToolWhenImportAssets = 0;
    Send(&Sorvane::importAssetsPanel, "closePanel");
    EXPECT_FALSE(Shown(&Sorvane::importAssetsPanel));
    EXPECT_EQ(t_.host.selectedToolName, "");
    p_->switchToSelectionToolWhenImportAssets = 1;
    Send(&Sorvane::importAssetsPanel, "closePanel");
    EXPECT_EQ(t_.host.selectedToolName, "Adobe Select Tool");

    // Option keys are compared whole; an event with one of the import keys alone is an options
    // event too.
    Send(&Sorvane::importAssetsPanel, Pairs{{"setClosePanel", "0"},
                                            {"setSwitchToSelectionTool", "0"},
                                            {"setClosePanelX", "1"},
                                            {"assetsIndex", "1"}});
    EXPECT_EQ(p_->closeImportAssetsPanelWhenExit, 0);
    EXPECT_EQ(p_->switchToSelectionToolWhenImportAssets, 0);
    EXPECT_TRUE(PlacedFiles().empty());
    Send(&Sorvane::importAssetsPanel, Pairs{{"setClosePanel", "1"}});
    EXPECT_EQ(p_->closeImportAssetsPanelWhenExit, 1);
    EXPECT_EQ(p_->switchToSelectionToolWhenImportAssets, 0);
    EXPECT_TRUE(Messages(&Sorvane::importAssetsPanel).empty());
}

// A placed asset whose bounds the host cannot give cannot be centred: it is taken back, the
// user's selection is as it was, and the user hears that the asset could not be placed.
TEST_F(ImportAssetsHandlerTest, AnAssetWithoutBoundsIsTakenBackAndReported)
{
    const ArtHandle mine =
        t_.host.AddStraightPath({{10, 10}, {40, 20}}, false, hostsim::BlackStroke(1), true);
    const std::size_t before = TopArts().size();
    logStart_ = t_.host.LogLines().size();
    {
        const testsupport::FailingArtBounds failing(kPlacedArt);
        Import("1", "card");
    }
    EXPECT_EQ(PlacedFiles().size(), 1u);
    EXPECT_EQ(TopArts().size(), before);
    EXPECT_TRUE(t_.host.FindArt(mine)->userAttrs & kArtSelected);
    EXPECT_EQ(t_.host.alerts, std::vector<std::string>{kNotFoundAlert});
    EXPECT_TRUE(Shown(&Sorvane::importAssetsPanel));
}

}  // namespace
