// Placed PDFs, action parameter blocks and the flattening of placed PDFs into vector art.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostsim/HostApp.h"
#include "hostsim/Json.h"
#include "hostsim/JsonDump.h"
#include "platform/Control.h"
#include "support/DataFiles.h"

namespace {

using hostsim::HostApp;

// The page box of the fixture B.pdf in points (its /MediaBox [0 0 9.822 14.549]).
constexpr double kPageWidthB = 9.822;
constexpr double kPageHeightB = 14.549;

// Each test starts from a reset platform with the legacy formula fixtures mounted as C:\Fixtures,
// and a 600 by 400 document viewed at (300, 200) at zoom 1. Placed art is centred on that view
// point, so the expected bounds below are all offsets from 300 and 200.
class PlacedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting before mounting drops any folder an earlier test mounted; TearDown resets
        // again so this test's mounts do not reach the next one.
        platform::control::Reset();
        ASSERT_TRUE(platform::control::MountFolder("C:\\Fixtures",
                                                   testsupport::DataPath("formula/legacy")));
        host_.NewDocument(600, 400);
        host_.SetView(300, 200, 1.0);
    }
    void TearDown() override { platform::control::Reset(); }

    // Each char of the path is widened on its own to a char16_t, so only single-byte paths come
    // through unchanged. The handle is copied out even when the request fails, so a caller can
    // check that a failed place leaves it null.
    HostErr Place(const std::string& file, ArtHandle* placed)
    {
        PlaceRequestData request;
        request.placeMethod = kPlaceMethodPlaceFile;
        for (char c : file) request.filePath.units.push_back(static_cast<char16_t>(c));
        const HostErr result = placed_->ExecPlaceRequest(&request);
        *placed = request.placedArt;
        return result;
    }

    // A missing art is only recorded as a test failure and is still dereferenced, so use this only
    // where the art must exist.
    const hostsim::Art& ArtOf(ArtHandle handle)
    {
        const hostsim::Art* art = host_.FindArt(handle);
        EXPECT_NE(art, nullptr);
        return *art;
    }

    // Child ids map to arts in their stored order; an id with no art gives a null entry.
    std::vector<const hostsim::Art*> Children(const hostsim::Art& parent)
    {
        std::vector<const hostsim::Art*> children;
        for (hostsim::ObjectId id : parent.children) children.push_back(host_.FindArt(id));
        return children;
    }

    // Mask and value are both kArtSelected, so only selected arts match; with kAnyArt this lists
    // every selected art of any type.
    std::vector<hostsim::ObjectId> Selected(std::int16_t type)
    {
        const MatchingArtSpec spec{type, kArtSelected, kArtSelected};
        return host_.MatchingArts(&spec, 1);
    }

    HostApp host_;
    const PlacedSuite* placed_ = HostApp::Suite<PlacedSuite>();
    const ActionManagerSuite* actions_ = HostApp::Suite<ActionManagerSuite>();
};

TEST_F(PlacedTest, APlacedPdfShowsItsPageBoxCentredOnTheViewSelectedAlone)
{
    // A selected path made before the place: placing must leave the new art as the only selected
    // one and deselect this path.
    const ArtHandle mine =
        host_.AddStraightPath({{0, 0}, {10, 10}}, false, hostsim::BlackStroke(1), true);
    ArtHandle placed = nullptr;
    ASSERT_EQ(Place("C:\\Fixtures\\B.pdf", &placed), kNoErr);
    ASSERT_NE(placed, nullptr);
    const hostsim::Art& art = ArtOf(placed);
    EXPECT_EQ(art.kind, hostsim::ArtKind::Placed);
    EXPECT_EQ(art.file, "C:\\Fixtures\\B.pdf");
    const double w = kPageWidthB, h = kPageHeightB;
    // With w = 9.822 and h = 14.549, the page spans 295.089 to 304.911 across and 192.7255 to
    // 207.2745 down.
    EXPECT_NEAR(art.placedBounds.left, 300 - w / 2, 1e-9);
    EXPECT_NEAR(art.placedBounds.right, 300 + w / 2, 1e-9);
    EXPECT_NEAR(art.placedBounds.top, 200 + h / 2, 1e-9);
    EXPECT_NEAR(art.placedBounds.bottom, 200 - h / 2, 1e-9);
    EXPECT_EQ(Selected(kAnyArt), std::vector<hostsim::ObjectId>{host_.IdOfArt(placed)});
    EXPECT_FALSE(ArtOf(mine).userAttrs & kArtSelected);

    // A further matrix applies after the placement.
    const TransformMatrix twice = {2, 0, 0, 2, -300, -200};
    // The matrix maps x to 2x - 300 after the placement, so tx becomes 2 * 295.089 - 300 =
    // 290.178, and the width doubles to 19.644.
    ASSERT_EQ(placed_->ConcatPlacedMatrix(placed, &twice), kNoErr);
    TransformMatrix m;
    ASSERT_EQ(placed_->GetPlacedMatrix(placed, &m), kNoErr);
    EXPECT_NEAR(m.a, 2, 1e-12);
    EXPECT_NEAR(m.tx, 2 * (300 - w / 2) - 300, 1e-9);
    EXPECT_NEAR(ArtOf(placed).placedBounds.right - ArtOf(placed).placedBounds.left, 2 * w, 1e-9);
    // A matrix with a NaN entry is refused, and so is a matrix given for art that is not placed
    // art.
    const TransformMatrix bad = {NAN, 0, 0, 1, 0, 0};
    EXPECT_EQ(placed_->ConcatPlacedMatrix(placed, &bad), kBadParameterErr);
    EXPECT_EQ(placed_->ConcatPlacedMatrix(mine, &twice), kBadParameterErr);
}

TEST_F(PlacedTest, AFileThatCannotBePlacedChangesNothing)
{
    // The process id in the folder name keeps test runs that overlap in time from sharing files.
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("sorvane-placed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    // This file starts like a PDF but holds no page; the PNG below stops right after its
    // signature, before any header.
    std::ofstream(scratch / "text.pdf") << "%PDF-1.5 not really";
    std::ofstream(scratch / "cut.png") << "\x89PNG\r\n\x1a\n";
    ASSERT_TRUE(platform::control::MountFolder("C:\\Scratch", scratch));
    const ArtHandle mine =
        host_.AddStraightPath({{0, 0}, {10, 10}}, false, hostsim::BlackStroke(1), true);
    // A missing file, the two unreadable files and a path with no drive all fail with the same
    // 'PLC?' code.
    for (const char* file : {"C:\\Fixtures\\missing.pdf", "C:\\Scratch\\text.pdf",
                             "C:\\Scratch\\cut.png", "relative.pdf"}) {
        // The handle starts non-null so that the check below shows a failed place clears it.
        ArtHandle placed = reinterpret_cast<ArtHandle>(0x1);
        EXPECT_EQ(Place(file, &placed), FourCharCode("PLC?")) << file;
        EXPECT_EQ(placed, nullptr);
    }
    // A default request, without the place-file method, and a null request are refused as bad
    // parameters rather than with 'PLC?'.
    PlaceRequestData other;
    EXPECT_EQ(placed_->ExecPlaceRequest(&other), kBadParameterErr);
    EXPECT_EQ(placed_->ExecPlaceRequest(nullptr), kBadParameterErr);
    // No failure changes the selection: only the earlier path is still selected, and no placed art
    // was made.
    EXPECT_EQ(Selected(kAnyArt), std::vector<hostsim::ObjectId>{host_.IdOfArt(mine)});
    EXPECT_EQ(Selected(kPlacedArt).size(), 0u);
    std::filesystem::remove_all(scratch);
}

TEST_F(PlacedTest, ActionBlocksHoldTypedValuesByKeyAndTheRecordShowsThem)
{
    ActionParamValueRef block = nullptr;
    ASSERT_EQ(actions_->NewActionParamValue(&block), kNoErr);
    EXPECT_EQ(actions_->SetActionParamInteger(block, ActionKey("rstz"), 70), kNoErr);
    EXPECT_EQ(actions_->SetActionParamReal(block, ActionKey("rezl"), 300.5), kNoErr);
    EXPECT_EQ(actions_->SetActionParamBoolean(block, ActionKey("ottx"), true), kNoErr);
    // Setting a key that is already set replaces its value, so the record below shows 75 for rstz,
    // not 70.
    EXPECT_EQ(actions_->SetActionParamInteger(block, ActionKey("rstz"), 75), kNoErr);  // replaces
    ASSERT_EQ(actions_->PlayActionEventWithBlock("some_action", kActionDialogOff, block), kNoErr);
    ASSERT_EQ(actions_->DisposeActionParamValue(block), kNoErr);
    // Once disposed, the block is unknown: a second dispose, a set and a play with it are all
    // refused.
    EXPECT_EQ(actions_->DisposeActionParamValue(block), kBadParameterErr);
    EXPECT_EQ(actions_->SetActionParamBoolean(block, ActionKey("ottx"), true), kBadParameterErr);
    EXPECT_EQ(actions_->PlayActionEventWithBlock("x", 0, block), kBadParameterErr);
    // Playing without a block is allowed and records an empty set of values.
    ASSERT_EQ(actions_->PlayActionEventWithBlock("without", 1, nullptr), kNoErr);

    const hostsim::Json state = hostsim::Json::parse(hostsim::WriteStateJson(host_));
    const hostsim::Json& played = state["actions"];
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0]["event"], "some_action");
    // kActionDialogOff is recorded as dialog mode 3.
    EXPECT_EQ(played[0]["dialogMode"], 3);
    EXPECT_EQ(played[0]["values"], hostsim::Json::parse(R"({"rstz":75,"rezl":300.5,"ottx":true})"));
    EXPECT_EQ(played[1]["values"], hostsim::Json::object());
    // Every block made in this test has been disposed, so none is left open.
    EXPECT_TRUE(host_.actionBlocks.empty());
}

// The flattening replaces the placed PDF of the letter B, placed at ten times its size, by a
// group holding a clip group: the page rectangle as the clipping path, then one compound path
// of the glyph's outline and its two holes.
TEST_F(PlacedTest, FlatteningReplacesAPlacedPdfByItsOutlines)
{
    ArtHandle placed = nullptr;
    ASSERT_EQ(Place("C:\\Fixtures\\B.pdf", &placed), kNoErr);
    // The matrix maps x to 10x - 2700 and y to 10y - 1800, which keeps the view centre (300, 200)
    // fixed while the page grows tenfold.
    const TransformMatrix ten = {10, 0, 0, 10, 300 - 10 * 300, 200 - 10 * 200};
    ASSERT_EQ(placed_->ConcatPlacedMatrix(placed, &ten), kNoErr);
    // The bounds are copied now because flattening deletes the placed art.
    const ArtworkRect box = ArtOf(placed).placedBounds;
    const hostsim::ObjectId placedId = host_.IdOfArt(placed);
    // Another placed art that is not selected stays.
    ArtHandle other = nullptr;
    ASSERT_EQ(Place("C:\\Fixtures\\AB.pdf", &other), kNoErr);
    // Only B is selected, so the flattening must leave the unselected AB placement as it is.
    host_.SelectNone();
    host_.SelectById(placedId);

    ASSERT_EQ(actions_->PlayActionEventWithBlock("ai_plugin_flatten_transparency", kActionDialogOff,
                                                 nullptr),
              kNoErr);
    EXPECT_EQ(host_.FindArt(placed), nullptr);
    EXPECT_NE(host_.FindArt(other), nullptr);

    const std::vector<hostsim::ObjectId> groups = Selected(kGroupArt);
    // Groups are listed outer first: the plain group, then the clip group it holds as its only
    // child.
    ASSERT_EQ(groups.size(), 2u);
    const hostsim::Art& outer = *host_.FindArt(groups[0]);
    EXPECT_FALSE(outer.clipped);
    ASSERT_EQ(outer.children, std::vector<hostsim::ObjectId>{groups[1]});
    const hostsim::Art& clip = *host_.FindArt(groups[1]);
    EXPECT_TRUE(clip.clipped);
    const std::vector<const hostsim::Art*> inside = Children(clip);
    ASSERT_EQ(inside.size(), 2u);
    ASSERT_EQ(inside[0]->kind, hostsim::ArtKind::Path);
    EXPECT_TRUE(inside[0]->isClip);
    ASSERT_EQ(inside[0]->segments.size(), 4u);
    ArtworkRect clipBounds;
    // The clipping path's bounds are the placed page box, to within 1e-6.
    ASSERT_TRUE(host_.ArtBounds(*host_.CurrentDocument(), *inside[0], &clipBounds));
    EXPECT_NEAR(clipBounds.left, box.left, 1e-6);
    EXPECT_NEAR(clipBounds.top, box.top, 1e-6);
    EXPECT_NEAR(clipBounds.right, box.right, 1e-6);
    EXPECT_NEAR(clipBounds.bottom, box.bottom, 1e-6);

    ASSERT_EQ(inside[1]->kind, hostsim::ArtKind::Compound);
    const std::vector<const hostsim::Art*> subpaths = Children(*inside[1]);
    ASSERT_EQ(subpaths.size(), 3u);
    for (const hostsim::Art* s : subpaths) {
        EXPECT_TRUE(s->closed);
        EXPECT_TRUE(s->style.fillPaint);
        EXPECT_FALSE(s->style.strokePaint);
        EXPECT_GT(s->segments.size(), 3u);
    }
    // The letter lies inside the page, and fills most of the cropped page's height.
    ArtworkRect letter;
    ASSERT_TRUE(host_.ArtBounds(*host_.CurrentDocument(), *inside[1], &letter));
    EXPECT_GT(letter.left, box.left);
    EXPECT_LT(letter.right, box.right);
    EXPECT_LT(letter.top, box.top);
    EXPECT_GT(letter.bottom, box.bottom);
    // The letter's height is more than half of the page box's height.
    EXPECT_GT(letter.top - letter.bottom, 0.5 * (box.top - box.bottom));
    // Every art of the new group is selected.
    EXPECT_EQ(Selected(kCompoundPathArt).size(), 1u);
}

}  // namespace
