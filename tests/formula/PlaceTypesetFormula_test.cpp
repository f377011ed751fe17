// Placing the typeset PDF: only on the formula dialog's road, after a bounded wait for the
// worker, as letter outlines (compound paths with their holes) in one group at the label font
// size on the view centre; the user's own art is never flattened. The PDFs are fixtures that the
// shipped driver made (B, AB and the quadratic formula).

#include <algorithm>
#include <fstream>

#include "LegacyTypesetFixture.h"
#include "hostaccess/HostSuites.h"
#include "hostsim/Json.h"
#include "hostsim/JsonDump.h"
#include "platform/CodePage.h"
#include "support/FailingArtBounds.h"

namespace {

using formulatest::Clock;
using formulatest::LegacyTypesetTest;
using std::chrono::milliseconds;

constexpr const char* kFormulaErrorAlert = "수식에 오류가 있습니다.";

class PlaceFormulaTest : public LegacyTypesetTest {
protected:
    void SetUp() override
    {
        LegacyTypesetTest::SetUp();
        t_.host.SetView(250, 150, 1.0);
        p_->styleSettings.fontSize = 36.665;
        p_->legacyFormulaPending = 1;
        user_ = t_.host.AddStraightPath({{10, 10}, {60, 30}}, false, hostsim::BlackStroke(1), true);
    }

    // Makes the fixture PDF the last run's output, ready to place.
    void Ready(const std::string& fixture)
    {
        std::filesystem::copy_file(testsupport::DataPath("formula/legacy/" + fixture),
                                   Out() / "Sorvane.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        p_->legacyTypeset.typesetStatus = kTypesetPdfReady;
    }

    int32_t Place() { return p_->PlaceTypesetFormula(0, 2, "ignored", "var eqPos=false;", true); }

    std::vector<hostsim::ObjectId> TopLevel()
    {
        const hostsim::Document& doc = *t_.host.CurrentDocument();
        return doc.FindArt(doc.layers[0].root)->children;
    }

    const hostsim::Art* Art(hostsim::ObjectId id) { return t_.host.FindArt(id); }

    // The compound paths of a group that hold sub-paths, with their counts of sub-paths.
    std::vector<std::size_t> Letters(const hostsim::Art& group)
    {
        std::vector<std::size_t> letters;
        for (hostsim::ObjectId id : group.children) {
            const hostsim::Art* a = Art(id);
            if (a->kind == hostsim::ArtKind::Compound && !a->children.empty())
                letters.push_back(a->children.size());
        }
        return letters;
    }

    ArtworkRect Bounds(const hostsim::Art& art)
    {
        ArtworkRect r;
        EXPECT_TRUE(t_.host.ArtBounds(*t_.host.CurrentDocument(), art, &r));
        return r;
    }

    // The user's path is where it was, as it was, and not inside the formula.
    void ExpectUserArtUntouched()
    {
        const hostsim::Art* mine = t_.host.FindArt(user_);
        ASSERT_NE(mine, nullptr);
        ASSERT_EQ(mine->segments.size(), 2u);
        EXPECT_EQ(mine->segments[1].p.x, 60.0);
        EXPECT_EQ(mine->segments[1].p.y, 30.0);
        EXPECT_EQ(mine->parent, t_.host.CurrentDocument()->layers[0].root);
    }

    ArtHandle user_ = nullptr;
};

TEST_F(PlaceFormulaTest, OnlyTheFormulaDialogsRoadPlaces)
{
    Ready("B.pdf");
    struct Case {
        int32_t category;
        int32_t index;
        uint8_t pending;
    };
    // The graph commands' labels (categories 2 and 3), other commands, and the formula command
    // outside the dialog.
    for (const Case c :
         {Case{2, 0, 1}, Case{2, 1, 1}, Case{0, 3, 1}, Case{1, 2, 1}, Case{0, 2, 0}}) {
        p_->legacyFormulaPending = c.pending;
        EXPECT_EQ(p_->PlaceTypesetFormula(c.category, c.index, "y=x", "var eqPos=[1,2];", true), 0);
    }
    EXPECT_EQ(TopLevel(), std::vector<hostsim::ObjectId>{t_.host.IdOfArt(user_)});
    EXPECT_TRUE(t_.host.actions.empty());
    EXPECT_TRUE(t_.host.alerts.empty());
}

TEST_F(PlaceFormulaTest, NoPdfReadyPlacesNothingAndSaysSo)
{
    Ready("B.pdf");
    p_->legacyTypeset.typesetStatus = kTypesetFailed;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Place(), 0);
    EXPECT_LT(Clock::now() - start, milliseconds(500));  // no worker to wait for
    EXPECT_EQ(t_.host.alerts, std::vector<std::string>{kFormulaErrorAlert});
    EXPECT_EQ(TopLevel(), std::vector<hostsim::ObjectId>{t_.host.IdOfArt(user_)});
    EXPECT_TRUE(t_.host.actions.empty());
    EXPECT_TRUE(t_.host.FindArt(user_)->userAttrs & kArtSelected);
}

TEST_F(PlaceFormulaTest, TheWaitForTheWorkerIsBounded)
{
    InstallFakePrograms();
    ASSERT_TRUE(Start("SLOW-pdflatex", true));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Place(), 0);
    const Clock::duration waited = Clock::now() - start;
    EXPECT_GE(waited, milliseconds(kTypesetTimeoutMs - 100));
    EXPECT_LT(waited, milliseconds(kTypesetTimeoutMs + 1000));
    EXPECT_EQ(t_.host.alerts, std::vector<std::string>{kFormulaErrorAlert});
    EXPECT_TRUE(t_.host.actions.empty());
}

TEST_F(PlaceFormulaTest, APdfThatArrivesWithinTheWaitIsPlaced)
{
    InstallFakePrograms();
    std::filesystem::copy_file(testsupport::DataPath("formula/legacy/AB.pdf"),
                               Out() / "source.pdf");
    ASSERT_TRUE(Start("STEP-pdflatex", true));
    ASSERT_TRUE(WaitForFile("pdflatex.pid"));
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(300));
        std::ofstream(Out() / "go-pdflatex");
    });
    EXPECT_EQ(Place(), 1);
    release.join();
    EXPECT_EQ(Status(), kTypesetPdfReady);
    EXPECT_TRUE(t_.host.alerts.empty());
}

// B: the outline and its two holes become one compound path; A and B, two. The group lies on
// the view centre at 0.1 * fontSize / 10.91 of the ten-fold placed size.
TEST_F(PlaceFormulaTest, LettersBecomeCompoundPathsWithTheirHolesAtTheLabelSize)
{
    struct Case {
        const char* fixture;
        std::vector<std::size_t> letters;  // sub-paths of each compound path
    };
    for (const Case& c : {Case{"B.pdf", {3}}, Case{"AB.pdf", {2, 3}}}) {
        SCOPED_TRACE(c.fixture);
        Ready(c.fixture);
        // The same PDF flattened by the host at its own size, for the expected size.
        PlaceRequestData request;
        request.placeMethod = kPlaceMethodPlaceFile;
        request.filePath.units = platform::Utf8ToUtf16(p_->typesetPdfFile);
        ASSERT_EQ(sPlaced->ExecPlaceRequest(&request), kNoErr);
        ASSERT_EQ(
            sActionManager->PlayActionEventWithBlock("ai_plugin_flatten_transparency", 3, nullptr),
            kNoErr);
        const hostsim::ObjectId reference = TopLevel().back();
        // The letters' bounds: the clip group's content without its clipping path.
        const hostsim::Art& clipGroup = *Art(Art(reference)->children.at(0));
        ArtworkRect own{1e9, -1e9, -1e9, 1e9};
        for (hostsim::ObjectId id : clipGroup.children) {
            if (Art(id)->isClip) continue;
            const ArtworkRect b = Bounds(*Art(id));
            own = {std::min(own.left, b.left), std::max(own.top, b.top),
                   std::max(own.right, b.right), std::min(own.bottom, b.bottom)};
        }
        sArt->DisposeArt(t_.host.HandleOfArt(reference));
        t_.host.actions.clear();
        t_.host.SelectById(t_.host.IdOfArt(user_));

        const std::vector<hostsim::ObjectId> before = TopLevel();
        ASSERT_EQ(Place(), 1);
        const std::vector<hostsim::ObjectId> after = TopLevel();
        ASSERT_EQ(after.size(), before.size() + 1);
        const hostsim::Art& group = *Art(after.back());
        ASSERT_EQ(group.kind, hostsim::ArtKind::Group);
        EXPECT_FALSE(group.clipped);
        EXPECT_EQ(Letters(group), c.letters);

        const double s = 0.1 * 36.665 / 10.91;
        EXPECT_NEAR(s, 0.33607, 1e-5);
        const ArtworkRect placed = Bounds(group);
        EXPECT_NEAR((placed.left + placed.right) / 2, 250, 1e-6);
        EXPECT_NEAR((placed.top + placed.bottom) / 2, 150, 1e-6);
        EXPECT_NEAR(placed.right - placed.left, 10 * s * (own.right - own.left), 1e-6);
        EXPECT_NEAR(placed.top - placed.bottom, 10 * s * (own.top - own.bottom), 1e-6);

        ASSERT_EQ(t_.host.actions.size(), 1u);
        const hostsim::ActionRecord& flatten = t_.host.actions[0];
        EXPECT_EQ(flatten.event, "ai_plugin_flatten_transparency");
        EXPECT_EQ(flatten.dialogMode, 3);
        const hostsim::Json state = hostsim::Json::parse(hostsim::WriteStateJson(t_.host));
        EXPECT_EQ(
            state["actions"][0]["values"],
            hostsim::Json::parse(R"({"rstz":75,"rezl":300,"ottx":true,"otsk":true,"ccxr":true})"));
        EXPECT_TRUE(t_.host.actionBlocks.empty());
        ExpectUserArtUntouched();
        EXPECT_FALSE(t_.host.FindArt(user_)->userAttrs & kArtSelected);
        t_.host.actions.clear();
    }
}

TEST_F(PlaceFormulaTest, APdfTheHostCannotPlaceChangesNothing)
{
    std::ofstream(Out() / "Sorvane.pdf") << "not a PDF";
    p_->legacyTypeset.typesetStatus = kTypesetPdfReady;
    EXPECT_EQ(Place(), 0);
    EXPECT_EQ(TopLevel(), std::vector<hostsim::ObjectId>{t_.host.IdOfArt(user_)});
    EXPECT_TRUE(t_.host.FindArt(user_)->userAttrs & kArtSelected);
    EXPECT_TRUE(t_.host.actions.empty());
    ExpectUserArtUntouched();
}

// Bounds the host cannot give: of the placed PDF (it cannot be centred) or of the group of
// letters (it cannot be brought to the label size), nothing is left and the user's selection is
// back; of a letter's sub-paths, the letter stays in its compound path as flattened.
TEST_F(PlaceFormulaTest, BoundsTheHostCannotGiveLeaveNothingHalfDone)
{
    struct Case {
        const char* name;
        int16_t failing;  // the type of art whose bounds fail
        int32_t result;
        bool flattened;
    };
    const Case cases[] = {
        {"placed PDF", kPlacedArt, 0, false},
        {"group of letters", kGroupArt, 0, true},
        {"sub-paths", kPathArt, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready("B.pdf");
        t_.host.actions.clear();
        t_.host.SelectById(t_.host.IdOfArt(user_));
        const std::vector<hostsim::ObjectId> before = TopLevel();
        int32_t result = 0;
        {
            const testsupport::FailingArtBounds failing(c.failing);
            result = Place();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(t_.host.actions.size(), c.flattened ? 1u : 0u);
        EXPECT_TRUE(t_.host.alerts.empty());
        ExpectUserArtUntouched();
        const std::vector<hostsim::ObjectId> after = TopLevel();
        if (c.result == 0) {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(t_.host.FindArt(user_)->userAttrs & kArtSelected);
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        // The outline of B and its two holes, all in the group.
        std::size_t subpaths = 0;
        for (const std::size_t n : Letters(*Art(after.back()))) subpaths += n;
        EXPECT_EQ(subpaths, 3u);
        sArt->DisposeArt(t_.host.HandleOfArt(after.back()));
    }
}

}  // namespace
