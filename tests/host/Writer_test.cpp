// The document writer: JSON of containers and colours, SVG of compound paths, clip groups and
// colours, numbers that read back exactly.

#include <gtest/gtest.h>

#include "hostsim/DocumentWriter.h"
#include "hostsim/HostApp.h"
#include "hostsim/Json.h"

namespace {

using hostsim::HostApp;

TEST(DocumentWriter, ContainersColoursAndClipping)
{
    HostApp host;
    host.NewDocument(200, 100);
    const ArtSuite* art = HostApp::Suite<ArtSuite>();
    // A compound path of two rings, and a clip group of a clip rectangle and a line.
    ArtHandle compound = nullptr;
    ASSERT_EQ(art->NewArt(kCompoundPathArt, kPlaceAboveAll, nullptr, &compound), kNoErr);
    PathStyle black;
    black.fillPaint = true;
    black.fill.color = hostsim::ProcessColor(0, 0, 0, 100.0);  // black written as 100
    for (double r : {10.0, 5.0}) {
        const ArtHandle ring =
            host.AddStraightPath({{50 - r, 50}, {50, 50 + r}, {50 + r, 50}}, true, black, false);
        ASSERT_EQ(art->ReorderArt(ring, kPlaceDefault, compound), kNoErr);
    }
    ArtHandle group = nullptr;
    ASSERT_EQ(art->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
    const ArtHandle clip = host.AddStraightPath({{100, 0}, {150, 0}, {150, 50}, {100, 50}}, true,
                                                hostsim::DefaultPathStyle(), false);
    const ArtHandle line = host.AddStraightPath(
        {{90, 10}, {190, 10}}, false,
        hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 0, 0, 1.0), 0.1), false);
    art->ReorderArt(clip, kPlaceInsideOnTop, group);
    art->ReorderArt(line, kPlaceInsideOnTop, group);
    ASSERT_EQ(HostApp::Suite<PathSuite>()->SetPathIsClip(clip, true), kNoErr);
    ASSERT_EQ(HostApp::Suite<GroupSuite>()->SetGroupClipped(group, true), kNoErr);
    int32_t attrs = 0;
    art->GetArtUserAttr(clip, kArtIsClipMask, &attrs);
    EXPECT_EQ(attrs, kArtIsClipMask);

    const auto json = hostsim::ParseJson(hostsim::WriteStateJson(host));
    ASSERT_TRUE(json);
    const auto& arts = (*json)["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 2u);
    EXPECT_EQ(arts[0]["type"].string, "compound");
    EXPECT_EQ(arts[0]["children"].size(), 2u);
    EXPECT_EQ(arts[0]["children"][0]["fill"]["k"].number, 100.0);
    EXPECT_EQ(arts[1]["type"].string, "group");
    EXPECT_TRUE(arts[1]["clipped"].boolean);
    EXPECT_TRUE(arts[1]["children"][0]["clip"].boolean);
    EXPECT_EQ(arts[1]["children"][1]["stroke"]["color"]["k"].number, 1.0);
    EXPECT_EQ(arts[1]["children"][1]["stroke"]["width"].number, 0.1);  // shortest exact form
    EXPECT_EQ(arts[1]["bounds"][2].number, 150.0);  // a clip group is bounded by its clip

    const std::string svg = hostsim::WriteDocumentSvg(host, *host.CurrentDocument());
    const auto c = host.IdOfArt(compound);
    EXPECT_NE(svg.find("<path id=\"art-" + std::to_string(c) + "\" d=\"M40 -50"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find("fill=\"#000000\" fill-rule=\"evenodd\""), std::string::npos);
    EXPECT_NE(svg.find("<clipPath id=\"clip-"), std::string::npos);
    EXPECT_NE(svg.find("clip-path=\"url(#clip-"), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#000000\" stroke-width=\"0.1\""), std::string::npos);
}

TEST(DocumentWriter, SvgColoursOfEveryKind)
{
    struct Case {
        Color color;
        const char* svg;
    };
    Color gray;
    gray.kind = kGrayColor;
    gray.gray = 0.25;
    Color rgb;
    rgb.kind = kThreeColor;
    rgb.red = 1.0;
    rgb.blue = 0.5;
    Color other;
    other.kind = kOtherColor;
    const Case cases[] = {
        {hostsim::ProcessColor(0, 0, 0, 100.0), "#000000"},
        {hostsim::ProcessColor(0, 0, 0, 1.0), "#000000"},
        {hostsim::ProcessColor(0, 1, 0, 0), "#ff00ff"},
        {hostsim::ProcessColor(0.5, 0, 0, 0.5), "#408080"},
        {gray, "#bfbfbf"},
        {rgb, "#ff0080"},
        {other, "#808080"},
    };
    for (const Case& c : cases) EXPECT_EQ(hostsim::SvgColor(c.color), c.svg);
    EXPECT_EQ(hostsim::WriteColorJson(hostsim::ProcessColor(0, 0, 0, 100.0)),
              R"({"kind":"cmyk","c":0,"m":0,"y":0,"k":100})");
}

TEST(DocumentWriter, JsonTextIsEscapedAndReadBack)
{
    hostsim::JsonBuilder b;
    b.BeginObject()
        .Key("t")
        .String("a\"b\\c\n\x01 가")
        .Key("n")
        .Number(0.1 + 0.2)
        .Key("nan")
        .Number(std::numeric_limits<double>::quiet_NaN())
        .EndObject();
    const auto v = hostsim::ParseJson(b.Text());
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["t"].string, "a\"b\\c\n\x01 가");
    EXPECT_EQ((*v)["n"].number, 0.1 + 0.2);
    EXPECT_TRUE((*v)["nan"].IsNull());
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "\"open", "[1] x"}) {
        EXPECT_FALSE(hostsim::ParseJson(bad)) << bad;
    }
}

}  // namespace
