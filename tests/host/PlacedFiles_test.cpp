// Placed SVG, PNG, JPEG and .ai files: their kind by content, their size in points from their
// headers (outside input: cut or lying headers are refused, never read past), the flattening of
// a placed SVG drawing into a selected group of its shapes, and the picture the SVG writer
// draws in a placed PNG's frame.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/HostApp.h"
#include "hostsim/PlacedFiles.h"
#include "hostsim/SvgWriter.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/Control.h"
#include "support/DataFiles.h"

namespace {

using hostsim::HostApp;
using hostsim::PictureSize;
using hostsim::PlacedFileKind;

constexpr double kInchesPerMetre = 1.0 / 0.0254;

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// A JPEG start: SOI, then the segments given, each as marker and payload.
std::string Jpeg(const std::vector<std::pair<int, std::string>>& segments)
{
    std::string s = Bytes({0xFF, 0xD8});
    for (const auto& [marker, payload] : segments) {
        const std::size_t length = payload.size() + 2;
        s += Bytes({0xFF, marker, static_cast<int>(length >> 8), static_cast<int>(length & 0xFF)});
        s += payload;
    }
    return s;
}
std::string Jfif(int units, int x, int y)
{
    return std::string("JFIF\0", 5) +
           Bytes({1, 2, units, x >> 8, x & 0xFF, y >> 8, y & 0xFF, 0, 0});
}
// A frame header: precision, height, width, one component.
std::string Frame(int w, int h)
{
    return Bytes({8, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 1, 1, 0x11, 0});
}

void ExpectSize(const std::optional<PictureSize>& got, const std::optional<PictureSize>& want,
                const std::string& name)
{
    ASSERT_EQ(got.has_value(), want.has_value()) << name;
    if (!got) return;
    EXPECT_DOUBLE_EQ(got->width, want->width) << name;
    EXPECT_DOUBLE_EQ(got->height, want->height) << name;
}

TEST(PlacedFileReaders, JpegSizeComesFromItsFirstFrameAtItsJfifDensity)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<PictureSize> size;
    };
    const Case cases[] = {
        {"no JFIF: 72 dpi", Jpeg({{0xC0, Frame(144, 72)}}), PictureSize{144, 72}},
        {"dots per inch", Jpeg({{0xE0, Jfif(1, 144, 288)}, {0xC0, Frame(144, 144)}}),
         PictureSize{72, 36}},
        {"dots per centimetre", Jpeg({{0xE0, Jfif(2, 100, 100)}, {0xC2, Frame(254, 127)}}),
         PictureSize{72, 36}},
        {"aspect only: 72 dpi", Jpeg({{0xE0, Jfif(0, 1, 2)}, {0xC1, Frame(10, 20)}}),
         PictureSize{10, 20}},
        {"tables before the frame are passed over",
         Jpeg({{0xC4, std::string(20, '\0')}, {0xDB, std::string(65, '\1')}, {0xC0, Frame(8, 8)}}),
         PictureSize{8, 8}},
        {"zero height (given later)", Jpeg({{0xC0, Frame(8, 0)}}), std::nullopt},
        {"image data before any frame", Jpeg({{0xDA, "xx"}, {0xC0, Frame(8, 8)}}), std::nullopt},
        {"cut inside the frame", Jpeg({{0xC0, Frame(8, 8)}}).substr(0, 9), std::nullopt},
        {"segment longer than the file", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 1, 2}),
         std::nullopt},
        {"segment length below two", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}), std::nullopt},
        {"only the start", Bytes({0xFF, 0xD8}), std::nullopt},
        {"fill bytes to the end", Bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xFF}), std::nullopt},
        {"not a JPEG", "GIF89a", std::nullopt},
    };
    for (const Case& c : cases) {
        ExpectSize(hostsim::ReadJpegSize(c.bytes), c.size, c.name);
    }
}

TEST(PlacedFileReaders, PngSizeComesFromIhdrAtItsPhysDensity)
{
    const std::string dense =
        testsupport::ReadFileText(testsupport::DataPath("host/placed/dense.png"));
    const std::string plain =
        testsupport::ReadFileText(testsupport::DataPath("host/placed/plain.png"));
    ASSERT_FALSE(dense.empty());
    const double dpi = 5669 / kInchesPerMetre;
    const std::optional<PictureSize> d = hostsim::ReadPngSize(dense);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->width, 6 * 72 / dpi);
    EXPECT_DOUBLE_EQ(d->height, 4 * 72 / dpi);
    const std::optional<PictureSize> p = hostsim::ReadPngSize(plain);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);

    // Cut anywhere inside the header, the picture has no size; cut after it, the density
    // chunk's absence (or its being cut) leaves 72 dpi.
    for (std::size_t n = 0; n < 24; ++n)
        EXPECT_FALSE(hostsim::ReadPngSize(dense.substr(0, n))) << n;
    for (std::size_t n = 24; n <= dense.size(); ++n)
        EXPECT_TRUE(hostsim::ReadPngSize(dense.substr(0, n))) << n;

    // A chunk length past the end, a zero width and a density in no unit.
    std::string lying = dense;
    lying[33] = '\x7F';  // the pHYs chunk's length
    EXPECT_EQ(hostsim::ReadPngSize(lying)->width, 6);
    std::string empty = dense;
    for (int i = 16; i < 20; ++i) empty[static_cast<std::size_t>(i)] = '\0';
    EXPECT_FALSE(hostsim::ReadPngSize(empty));
    std::string unitless = dense;
    unitless[49] = '\0';  // the pHYs unit
    EXPECT_EQ(hostsim::ReadPngSize(unitless)->width, 6);
}

TEST(PlacedFileReaders, SvgSizeComesFromWidthAndHeightElseTheViewBox)
{
    struct Case {
        const char* svg;
        std::optional<PictureSize> size;
    };
    const Case cases[] = {
        {R"(<svg width="40" height="20"/>)", PictureSize{40, 20}},
        {R"(<svg width="40px" height="2in"/>)", PictureSize{40, 144}},
        {R"(<svg width="2.54cm" height="25.4mm"/>)", PictureSize{72, 72}},
        {R"(<svg width="3pc" height="5pt"/>)", PictureSize{36, 5}},
        {R"(<svg width="100%" height="30" viewBox="0 0 50 60"/>)", PictureSize{50, 30}},
        {R"(<svg viewBox="-2 -9 212 18"/>)", PictureSize{212, 18}},
        {R"(<svg width="40"/>)", std::nullopt},
        {R"(<svg width="40" height="0"/>)", std::nullopt},
        {R"(<svg width="40em" height="10" viewBox="0 0 0 5"/>)", std::nullopt},
        {R"(<svg viewBox="0 0 10"/>)", std::nullopt},
        {R"(<html width="4" height="4"/>)", std::nullopt},
        {R"(<svg width="4" height="4">)", std::nullopt},
    };
    for (const Case& c : cases) {
        ExpectSize(hostsim::ReadSvgSize(c.svg), c.size, c.svg);
    }
}

TEST(PlacedFileReaders, KindComesFromTheContent)
{
    EXPECT_EQ(hostsim::PlacedFileKindOf("%PDF-1.7"), PlacedFileKind::Pdf);
    EXPECT_EQ(hostsim::PlacedFileKindOf("\x89PNG\r\n\x1a\n"), PlacedFileKind::Png);
    EXPECT_EQ(hostsim::PlacedFileKindOf(Bytes({0xFF, 0xD8, 0xFF, 0xE0})), PlacedFileKind::Jpeg);
    EXPECT_EQ(hostsim::PlacedFileKindOf("\xEF\xBB\xBF\n  <svg/>"), PlacedFileKind::Svg);
    EXPECT_EQ(hostsim::PlacedFileKindOf("GIF89a"), std::nullopt);
    EXPECT_EQ(hostsim::PlacedFileKindOf(""), std::nullopt);
}

class PlacedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::control::Reset();
        ASSERT_TRUE(
            platform::control::MountFolder("C:\\Placed", testsupport::DataPath("host/placed")));
        ASSERT_TRUE(platform::control::MountFolder(
            "C:\\Resources", std::filesystem::path(SORVANE_SOURCE_DIR) / "src/resources"));
        host_.NewDocument(600, 400);
        host_.SetView(300, 200, 1.0);
    }
    void TearDown() override { platform::control::Reset(); }

    ArtHandle Place(const std::string& file)
    {
        PlaceRequestData request;
        request.placeMethod = kPlaceMethodPlaceFile;
        for (char c : file) request.filePath.units.push_back(static_cast<char16_t>(c));
        EXPECT_EQ(placed_->ExecPlaceRequest(&request), kNoErr) << file;
        return request.placedArt;
    }

    HostErr Flatten()
    {
        ActionParamValueRef block = nullptr;
        EXPECT_EQ(actions_->NewActionParamValue(&block), kNoErr);
        const HostErr result = actions_->PlayActionEventWithBlock("ai_plugin_flatten_transparency",
                                                                  kActionDialogOff, block);
        actions_->DisposeActionParamValue(block);
        return result;
    }

    std::vector<hostsim::ObjectId> Selected(std::int16_t type)
    {
        const MatchingArtSpec spec{type, kArtSelected, kArtSelected};
        return host_.MatchingArts(&spec, 1);
    }

    const hostsim::Art& Child(const hostsim::Art& parent, std::size_t i)
    {
        return *host_.FindArt(parent.children.at(i));
    }

    static void ExpectCorners(const hostsim::Art& path, std::vector<ArtworkPoint> points)
    {
        ASSERT_EQ(path.segments.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(path.segments[i].p.x, points[i].x, 1e-9) << i;
            EXPECT_NEAR(path.segments[i].p.y, points[i].y, 1e-9) << i;
        }
    }

    HostApp host_;
    const PlacedSuite* placed_ = HostApp::Suite<PlacedSuite>();
    const ActionManagerSuite* actions_ = HostApp::Suite<ActionManagerSuite>();
};

// Each kind is placed at its size in points, centred on the view; the .ai file holds SVG.
TEST_F(PlacedFilesTest, EachKindIsPlacedAtItsSizeCentredOnTheView)
{
    const double dpi = 5669 / kInchesPerMetre;
    struct Case {
        const char* file;
        double width, height;
    };
    const Case cases[] = {
        {"C:\\Placed\\shapes.svg", 36, 18},
        {"C:\\Placed\\dense.png", 6 * 72 / dpi, 4 * 72 / dpi},
        {"C:\\Placed\\plain.png", 3, 2},
        {"C:\\Resources\\Arrowheads.ai", 212, 18},
    };
    for (const Case& c : cases) {
        const hostsim::Art* art = host_.FindArt(Place(c.file));
        ASSERT_NE(art, nullptr) << c.file;
        EXPECT_EQ(art->kind, hostsim::ArtKind::Placed);
        EXPECT_DOUBLE_EQ(art->placedBounds.left, 300 - c.width / 2) << c.file;
        EXPECT_DOUBLE_EQ(art->placedBounds.right, 300 + c.width / 2) << c.file;
        EXPECT_DOUBLE_EQ(art->placedBounds.top, 200 + c.height / 2) << c.file;
        EXPECT_DOUBLE_EQ(art->placedBounds.bottom, 200 - c.height / 2) << c.file;
        EXPECT_EQ(Selected(kAnyArt), std::vector<hostsim::ObjectId>{art->id});
    }
}

// The flattening maps the viewBox into the placed picture and through its matrix: the card
// with its stroke scaled, the two triangles as one compound path, the used symbol in its box.
TEST_F(PlacedFilesTest, FlatteningAPlacedSvgGivesASelectedGroupOfItsShapes)
{
    const ArtHandle placed = Place("C:\\Placed\\shapes.svg");
    // Twice as large about the view centre: the picture covers (264, 182) to (336, 218).
    const TransformMatrix twice = {2, 0, 0, 2, -300, -200};
    ASSERT_EQ(placed_->ConcatPlacedMatrix(placed, &twice), kNoErr);
    ASSERT_EQ(Flatten(), kNoErr);

    EXPECT_EQ(host_.FindArt(placed), nullptr);
    const std::vector<hostsim::ObjectId> groups = Selected(kGroupArt);
    ASSERT_EQ(groups.size(), 1u);
    const hostsim::Art& group = *host_.FindArt(host_.HandleOfArt(groups[0]));
    ASSERT_EQ(group.children.size(), 3u);

    // One viewBox unit is one point here; y runs down from the top 218.
    const hostsim::Art& card = Child(group, 0);
    EXPECT_EQ(card.kind, hostsim::ArtKind::Path);
    EXPECT_TRUE(card.closed);
    ExpectCorners(card, {{264, 218}, {336, 218}, {336, 182}, {264, 182}});
    EXPECT_TRUE(card.style.fillPaint);
    EXPECT_TRUE(card.style.strokePaint);
    EXPECT_DOUBLE_EQ(card.style.stroke.width, 2.0);

    const hostsim::Art& triangles = Child(group, 1);
    EXPECT_EQ(triangles.kind, hostsim::ArtKind::Compound);
    ASSERT_EQ(triangles.children.size(), 2u);
    ExpectCorners(Child(triangles, 0), {{274, 208}, {294, 208}, {294, 188}});
    ExpectCorners(Child(triangles, 1), {{304, 208}, {324, 208}, {324, 188}});
    EXPECT_DOUBLE_EQ(Child(triangles, 1).style.fill.color.red, 1.0);

    ExpectCorners(Child(group, 2), {{328, 216}, {332, 216}, {332, 212}, {328, 212}});
    EXPECT_DOUBLE_EQ(Child(group, 2).style.fill.color.green, 1.0);
}

// The shipped arrowhead library is an .ai file holding SVG: its row of uses flattens into one
// shape per arrowhead, side by side inside the placed box.
TEST_F(PlacedFilesTest, TheArrowheadLibraryFlattensIntoItsRowOfArrowheads)
{
    const ArtHandle placed = Place("C:\\Resources\\Arrowheads.ai");
    const hostsim::Art box = *host_.FindArt(placed);
    ASSERT_EQ(Flatten(), kNoErr);
    const std::vector<hostsim::ObjectId> groups = Selected(kGroupArt);
    ASSERT_EQ(groups.size(), 1u);
    const hostsim::Art& group = *host_.FindArt(host_.HandleOfArt(groups[0]));
    ASSERT_EQ(group.children.size(), 13u);
    double lastRight = box.placedBounds.left;
    for (hostsim::ObjectId id : group.children) {
        const hostsim::Art& arrow = *host_.FindArt(host_.HandleOfArt(id));
        double left = 1e9, right = -1e9;
        for (const PathSegment& s : arrow.segments) {
            left = std::min(left, s.p.x);
            right = std::max(right, s.p.x);
            EXPECT_GE(s.p.y, box.placedBounds.bottom);
            EXPECT_LE(s.p.y, box.placedBounds.top);
        }
        EXPECT_GE(left, lastRight - 1e-9);
        lastRight = right;
    }
    EXPECT_LE(lastRight, box.placedBounds.right);
}

// Pictures stay placed pictures; an SVG drawing that cannot be read, or whose points its viewBox
// maps out of the finite numbers, stays placed too.
TEST_F(PlacedFilesTest, PicturesAndUnreadableDrawingsAreNotFlattened)
{
    for (const char* file : {"C:\\Placed\\plain.png", "C:\\Placed\\overflow.svg"}) {
        const ArtHandle placed = Place(file);
        ASSERT_EQ(Flatten(), kNoErr);
        EXPECT_NE(host_.FindArt(placed), nullptr) << file;
        EXPECT_TRUE(Selected(kGroupArt).empty()) << file;
    }

    const hostsim::SvgDrawing arc = hostsim::ParseSvgDrawing(
        R"(<svg viewBox="0 0 9 9"><path d="M 0 0 A 1 1 0 0 0 2 2"/></svg>)");
    EXPECT_FALSE(arc.ok);
    EXPECT_NE(arc.error.find("<path>"), std::string::npos);
}

// The SVG writer draws a placed PNG in its frame: the file's bytes as a data URL, its picture
// mapped by the placement (y down).
TEST_F(PlacedFilesTest, TheSvgWriterDrawsAPlacedPngInItsFrame)
{
    const ArtHandle png = Place("C:\\Placed\\plain.png");
    const TransformMatrix move = {2, 0, 0, 2, 10, 20};
    ASSERT_EQ(placed_->ConcatPlacedMatrix(png, &move), kNoErr);
    const std::string svg = hostsim::WriteDocumentSvg(host_, *host_.CurrentDocument());
    // The placement maps (0, 0) to (298.5 * 2 + 10, 199 * 2 + 20) = (607, 418), and the top
    // of the 2-point picture to 4 points above that.
    EXPECT_NE(svg.find("<image transform=\"matrix(2,0,0,2,607,-422)\" width=\"3\" height=\"2\""),
              std::string::npos)
        << svg;
    // "iVBORw0KGgo" is the PNG signature in base64.
    EXPECT_NE(svg.find("href=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
}

}  // namespace
