// The export of the selection: file names, the iterator, the clipboard's file-drop block, the
// frame-marker test, and whole runs that write PNG and PDF files through the stand-in host.

#include "commands/ExportSelection.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <poppler.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/FieldTables.h"
#include "commands/CommandInputRules.h"
#include "figuresdemo/FigureStage.h"
#include "hostaccess/TextConversion.h"
#include "hostsim/Json.h"
#include "hostsim/JsonDump.h"
#include "platform/Clipboard.h"
#include "platform/Control.h"
#include "platform/Files.h"
#include "shell/StateInit.h"
#include "support/PngImage.h"

namespace fs = std::filesystem;

namespace {

using testsupport::DecodePng;

TEST(ExportFileNames, FolderAndNameMeetAtOneBackslash)
{
    struct Case {
        std::string folder, name;
        bool iterator;
        int32_t k;
        std::string png, pdf;
    };
    const Case cases[] = {
        {"D:\\out\\", "\\sheet", true, 7, "D:\\out\\sheet7.png", "D:\\out\\sheet7.pdf"},
        {"D:\\out", "sheet", false, 7, "D:\\out\\sheet.png", "D:\\out\\sheet.pdf"},
        {"D:\\out\\\\", "\\\\sheet", false, 0, "D:\\out\\\\\\sheet.png", "D:\\out\\\\\\sheet.pdf"},
        {"D:\\out\\", "", true, -3, "D:\\out\\-3.png", "D:\\out\\-3.pdf"},
    };
    for (const Case& c : cases) {
        const ExportFilePaths p = MakeExportFilePaths(
            WithoutTrailingBackslash(c.folder), WithoutLeadingBackslash(c.name), c.iterator, c.k);
        EXPECT_EQ(p.png, c.png) << c.folder << " " << c.name;
        EXPECT_EQ(p.pdf, c.pdf) << c.folder << " " << c.name;
    }
}

TEST(ExportProgress, TheCallbackLetsTheWriterRunToTheEnd)
{
    EXPECT_EQ(ReturnTrueCallback(0, 100), 1);
}

TEST(FileDropBlock, OnePathByteForByte)
{
    const std::string block = BuildFileDropBlock({u"C:\\a.png"});
    const std::string expected(
        "\x14\0\0\0"        // the list at offset 20
        "\0\0\0\0\0\0\0\0"  // the drop point
        "\0\0\0\0"          // not in the non-client area
        "\x01\0\0\0"        // UTF-16 names
        "C\0:\0\\\0a\0.\0p\0n\0g\0"
        "\0\0\0\0",
        40);
    EXPECT_EQ(block, expected);
    EXPECT_EQ(BuildFileDropBlock({u"가", u"b"}).size(), 20u + 2 * (2 + 2 + 1));
}

class ClipboardTest : public ::testing::Test {
protected:
    ClipboardTest() { platform::control::Reset(); }
    ~ClipboardTest() override { platform::control::Reset(); }

    static std::vector<std::string> Dropped()
    {
        const auto data = platform::control::ClipboardData(platform::kClipboardFormatFileDrop);
        return data ? platform::control::DecodeFileDropList(*data) : std::vector<std::string>{};
    }
};

TEST_F(ClipboardTest, TakesTheListAndOwnsItsMemory)
{
    ASSERT_TRUE(CopyFilesToClipboard({"C:\\Users\\sim\\Documents\\결과.png"}));
    EXPECT_EQ(Dropped(), std::vector<std::string>{"C:\\Users\\sim\\Documents\\결과.png"});
    EXPECT_FALSE(platform::control::ClipboardIsOpen());
    EXPECT_EQ(platform::control::LiveGlobalMemoryCount(), 1u);
    // A second copy replaces the first, whose memory the clipboard frees.
    ASSERT_TRUE(CopyFilesToClipboard({"D:\\a.png", "D:\\b.png"}));
    EXPECT_EQ(Dropped(), (std::vector<std::string>{"D:\\a.png", "D:\\b.png"}));
    EXPECT_EQ(platform::control::LiveGlobalMemoryCount(), 1u);
}

TEST_F(ClipboardTest, FailuresLeaveTheClipboardAsItWasAndFreeTheMemory)
{
    ASSERT_TRUE(CopyFilesToClipboard({"D:\\old.png"}));
    using platform::control::ClipboardFault;
    // Not opened, or not converted: the clipboard keeps what it had, no memory is left over.
    platform::control::SetClipboardFault(ClipboardFault::Open);
    EXPECT_FALSE(CopyFilesToClipboard({"D:\\new.png"}));
    platform::control::SetClipboardFault(ClipboardFault::None);
    for (int pass : {1, 2}) {
        platform::control::SetUtf8ConversionFault(pass, 1113);
        EXPECT_FALSE(CopyFilesToClipboard({"D:\\new.png"}));
        platform::control::SetUtf8ConversionFault(0, 0);
    }
    EXPECT_EQ(Dropped(), std::vector<std::string>{"D:\\old.png"});
    EXPECT_EQ(platform::control::LiveGlobalMemoryCount(), 1u);
    // Refused after the clipboard was emptied: closed again and the block freed.
    platform::control::SetClipboardFault(ClipboardFault::Set);
    EXPECT_FALSE(CopyFilesToClipboard({"D:\\new.png"}));
    EXPECT_FALSE(platform::control::ClipboardIsOpen());
    EXPECT_EQ(platform::control::LiveGlobalMemoryCount(), 0u);
    EXPECT_EQ(Dropped(), std::vector<std::string>{});
}

TEST_F(ClipboardTest, Utf8ToWideReportsEachPassByItsErrorCode)
{
    EXPECT_EQ(Utf8ToWide(""), u"");
    EXPECT_EQ(Utf8ToWide("D:\\가.png"), u"D:\\가.png");
    const std::pair<int, std::string> passes[] = {
        {1, "Failed to calculate buffer size. Error code: 1113"},
        {2, "Conversion failed. Error code: 1113"}};
    for (const auto& [pass, message] : passes) {
        platform::control::SetUtf8ConversionFault(pass, 1113);
        try {
            Utf8ToWide("abc");
            ADD_FAILURE() << "no error in pass " << pass;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    platform::control::SetUtf8ConversionFault(0, 0);
}

// ---- Whole runs on the figure stage

struct PdfInfo {
    int pages = 0;
    double width = 0;
    double height = 0;
};

std::optional<PdfInfo> OpenPdf(const fs::path& file)
{
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(fs::absolute(file).c_str(), nullptr, &error);
    if (uri == nullptr) return std::nullopt;
    PopplerDocument* doc = poppler_document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    if (doc == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    PdfInfo info;
    info.pages = poppler_document_get_n_pages(doc);
    if (info.pages > 0) {
        PopplerPage* page = poppler_document_get_page(doc, 0);
        poppler_page_get_size(page, &info.width, &info.height);
        g_object_unref(page);
    }
    g_object_unref(doc);
    return info;
}

class ExportRunTest : public ::testing::Test {
protected:
    ExportRunTest()
    {
        platform::control::Reset();
        root = fs::temp_directory_path() / ("sorvane-export-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "documents");
        fs::create_directories(root / "out");
        platform::control::MountFolder("C:\\Users\\sim\\Documents", root / "documents");
        platform::control::MountFolder("D:\\out", root / "out");
        using hostsim::HostApp;
        sUndo = HostApp::Suite<UndoSuite>();
        sFolders = HostApp::Suite<FoldersSuite>();
        sFilePath = HostApp::Suite<FilePathSuite>();
        sUser = HostApp::Suite<UserSuite>();
        sDataFilter = HostApp::Suite<DataFilterSuite>();
        sImageOptimization = HostApp::Suite<ImageOptimizationSuite>();
        sActionManager = HostApp::Suite<ActionManagerSuite>();
        // The field kinds and labels the runner compiles and names the export's texts by.
        BuildCatalog();
        BuildCommandFieldTables();
        p().SetExportOptionDefaults();
        Texts("D:\\out\\", "sheet", "1", "150");
    }
    ~ExportRunTest() override
    {
        sUndo = nullptr;
        sFolders = nullptr;
        sFilePath = nullptr;
        sUser = nullptr;
        sDataFilter = nullptr;
        sImageOptimization = nullptr;
        sActionManager = nullptr;
        platform::control::Reset();
        fs::remove_all(root);
    }

    Sorvane& p() { return stage.plugin; }
    void Texts(std::string folder, std::string name, std::string iterator, std::string dpi)
    {
        std::string* t = p().paramText[kExportCategory][kExportCommand];
        t[0] = folder;
        t[1] = name;
        t[2] = iterator;
        t[3] = dpi;
    }
    int32_t* Check() { return p().checkValue[kExportCategory][kExportCommand]; }
    int32_t* Option() { return p().radioValue[kExportCategory][kExportCommand]; }
    // The body as the runner calls it: the iterator and the resolution compiled from their texts.
    void Run(int32_t commit = 1)
    {
        for (int32_t f : {2, 3})
            p().CompileCommandParameter(kExportCategory, kExportCommand, f, nullptr);
        p().commandInputErrors.clear();
        p().RunExportSelectionAsPNG(kExportCategory, kExportCommand, commit);
    }
    std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Exports the selection as PDF and PNG at 72 dpi on a transparent background; the PNG read
    // back.
    std::optional<testsupport::DecodedPng> ExportPdfAndPngAt72()
    {
        Texts("D:\\out\\", "sheet", "1", "72");
        Option()[0] = 2;  // "PDF, PNG"
        Option()[1] = 0;
        Option()[3] = 0;  // transparent
        Run();
        return DecodePng(Read(root / "out/sheet.png"));
    }

    // An unpainted 72 x 36 pt rectangle with a cyan square in its middle, and the plug-in's
    // three reference marks beside it, all selected.
    void Figure()
    {
        stage.host.AddStraightPath({{100, 100}, {172, 100}, {172, 136}, {100, 136}}, true,
                                   PathStyle{}, true);
        PathStyle fill;
        fill.fillPaint = true;
        fill.fill.color = hostsim::ProcessColor(1, 0, 0, 0);
        stage.host.AddStraightPath({{126, 108}, {146, 108}, {146, 128}, {126, 128}}, true, fill,
                                   true);
        stage.host.AddStraightPath({{300, 300}, {360, 300}}, false,
                                   hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1),
                                   true);
        ArtHandle dot = nullptr;
        p().MakeDotArt(400, 400, 3, &dot, false, -1);
        PathStyle magenta;
        magenta.fillPaint = true;
        magenta.fill.color = hostsim::ProcessColor(0, 1, 0, 0);
        sPathStyle->SetPathStyle(dot, &magenta);
        sArt->SetArtUserAttr(dot, kArtSelected, kArtSelected);
        ArtHandle marker = nullptr;
        p().MakeFrameMarker3D(&marker, 500, 500, 50, -30, 0, -10, -20, 60, 1);
        ASSERT_NE(marker, nullptr);
        before = stage.TopArts().size();
    }
    void ExpectDocumentAsBefore()
    {
        EXPECT_EQ(stage.TopArts().size(), before);
        EXPECT_FALSE(stage.host.undoRecordingSuspended);
        EXPECT_EQ(stage.host.Documents().size(), 1u);
        EXPECT_EQ(stage.host.CurrentDocument()->id, stage.host.Documents()[0].id);
    }

    figuresdemo::FigureStage stage;
    fs::path root;
    std::size_t before = 0;
};

TEST_F(ExportRunTest, PdfAndPngWithoutTheReferenceMarks)
{
    Figure();
    Option()[0] = 2;  // "PDF, PNG"
    Option()[1] = 0;
    struct Background {
        int32_t option;
        std::uint8_t alpha, level;
        bool interlaced;
    };
    for (const Background& b :
         {Background{0, 0, 0, true}, Background{1, 255, 255, false}, Background{2, 255, 0, true}}) {
        Option()[3] = b.option;
        Check()[2] = b.interlaced;
        Run();
        const auto png = DecodePng(Read(root / "out/sheet.png"));
        ASSERT_TRUE(png) << b.option;
        EXPECT_EQ(png->width, 150);
        EXPECT_EQ(png->height, 75);
        EXPECT_EQ(png->interlaced, b.interlaced);
        EXPECT_EQ(png->Channel(0, 0, 3), b.alpha) << b.option;
        if (b.alpha != 0) {
            EXPECT_EQ(png->Channel(0, 0, 0), b.level);
        }
        // The middle is the rectangle's cyan, opaque.
        EXPECT_EQ(png->Channel(75, 37, 0), 0);
        EXPECT_EQ(png->Channel(75, 37, 2), 255);
        EXPECT_EQ(png->Channel(75, 37, 3), 255);
        ExpectDocumentAsBefore();
    }
    const auto pdf = OpenPdf(root / "out/sheet.pdf");
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->pages, 1);
    EXPECT_NEAR(pdf->width, 72, 1e-6);
    EXPECT_NEAR(pdf->height, 36, 1e-6);
    EXPECT_TRUE(stage.host.alerts.empty());
    EXPECT_FALSE(platform::control::ClipboardData(platform::kClipboardFormatFileDrop));
}

// A selection whose outermost stroke is 4 pt wide (a square of 100 pt, mitred corners), exported
// at 72 dpi: the PNG holds the whole stroke, 104 pixels a side with a painted band 4 pixels deep
// along every edge and the corners filled, the inside left transparent; the PDF's page is the
// same 104 pt square.
TEST_F(ExportRunTest, TheFilesHoldWholeStrokesAtTheirEdges)
{
    stage.host.AddStraightPath({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true,
                               hostsim::BlackStroke(4), true);
    before = stage.TopArts().size();
    const auto png = ExportPdfAndPngAt72();
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 104);
    ASSERT_EQ(png->height, 104);
    // Along the middle of each edge, from the edge inwards: the stroke, then the inside.
    const struct {
        const char* edge;
        int x, y, dx, dy;
    } edges[] = {{"left", 0, 52, 1, 0},
                 {"right", 103, 52, -1, 0},
                 {"top", 52, 0, 0, 1},
                 {"bottom", 52, 103, 0, -1}};
    for (const auto& e : edges) {
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(png->Channel(e.x + k * e.dx, e.y + k * e.dy, 3), k < 4 ? 255 : 0)
                << e.edge << " edge, pixel " << k << " inwards";
        }
    }
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{103, 0}, std::pair{0, 103}, std::pair{103, 103}}) {
        EXPECT_EQ(png->Channel(x, y, 3), 255) << "the corner " << x << ", " << y;
        EXPECT_EQ(png->Channel(x, y, 0), 0) << "in black";
    }
    const auto pdf = OpenPdf(root / "out/sheet.pdf");
    ASSERT_TRUE(pdf);
    EXPECT_NEAR(pdf->width, 104, 1e-6);
    EXPECT_NEAR(pdf->height, 104, 1e-6);
    ExpectDocumentAsBefore();
}

// The ink box of what covers a transparent picture (alpha above half): left, top, right, bottom
// in pixels; empty when nothing does.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool operator==(const InkBox&) const = default;
};
template <class Alpha>
InkBox InkOf(int width, int height, Alpha alpha)
{
    InkBox box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (alpha(x, y) > 127) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
    return box;
}

// Text set in a character style of its own (an axis letter of 36.665 pt): the PDF sets it at
// that size, and its page drawn at 72 dpi has the PNG's size and the letter's ink where the PNG
// has it.
TEST_F(ExportRunTest, TextKeepsItsCharacterStyleInThePdf)
{
    hostsim::Document& d = *stage.host.CurrentDocument();
    hostsim::CharStyleDef style;
    style.id = stage.host.NewObjectId();
    style.name = u"axis letter";
    style.features.size = 36.665;
    d.charStyles.push_back(style);
    const ArtHandle text = stage.host.AddPointText({100, 100}, u"x");
    d.FindArt(stage.host.IdOfArt(text))->charStyle = u"axis letter";
    sArt->SetArtUserAttr(text, kArtSelected, kArtSelected);
    const auto png = ExportPdfAndPngAt72();
    ASSERT_TRUE(png);

    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(fs::absolute(root / "out/sheet.pdf").c_str(), nullptr, &error);
    ASSERT_NE(uri, nullptr);
    PopplerDocument* pdf = poppler_document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    ASSERT_NE(pdf, nullptr);
    PopplerPage* page = poppler_document_get_page(pdf, 0);
    ASSERT_NE(page, nullptr);
    GList* attributes = poppler_page_get_text_attributes(page);
    ASSERT_NE(attributes, nullptr);
    EXPECT_NEAR(static_cast<PopplerTextAttributes*>(attributes->data)->font_size, 36.665, 1e-3);
    poppler_page_free_text_attributes(attributes);

    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    EXPECT_NEAR(width, png->width, 1.0);
    EXPECT_NEAR(height, png->height, 1.0);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, png->width, png->height);
    cairo_t* cr = cairo_create(surface);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const InkBox drawn = InkOf(png->width, png->height, [&](int x, int y) {
        return data[y * stride + 4 * x + 3];  // ARGB32 is native-endian: alpha last on x86
    });
    const InkBox exported =
        InkOf(png->width, png->height, [&](int x, int y) { return png->Channel(x, y, 3); });
    cairo_surface_destroy(surface);
    g_object_unref(page);
    g_object_unref(pdf);
    EXPECT_GT(exported.bottom - exported.top, 15) << "a letter of 36.665 pt, not of 12 pt";
    EXPECT_NEAR(drawn.left, exported.left, 1);
    EXPECT_NEAR(drawn.top, exported.top, 1);
    EXPECT_NEAR(drawn.right, exported.right, 1);
    EXPECT_NEAR(drawn.bottom, exported.bottom, 1);
}

TEST_F(ExportRunTest, TheActionsTheirParametersInOrderAndTheirTypes)
{
    Figure();
    Option()[0] = 0;
    Option()[1] = 0;
    Run();
    ASSERT_EQ(stage.host.actions.size(), 3u);
    const hostsim::Json state = hostsim::Json::parse(hostsim::WriteStateJson(stage.host));
    const hostsim::Json& actions = state["actions"];
    EXPECT_EQ(actions[0]["event"], "adobe_commandManager");
    EXPECT_EQ(actions[0]["block"], hostsim::Json::parse(R"([
        {"key":"itnm","type":"text","value":"Fit Artboard to artwork bounds"},
        {"key":"lcnm","type":"text","value":"아트웍 테두리에 맞추기"}])"));
    EXPECT_EQ(actions[1]["event"], "adobe_exportDocument");
    std::string keys;
    for (const auto& v : actions[1]["block"]) keys += v["key"].get<std::string>() + " ";
    EXPECT_EQ(
        keys,
        "optn vpdf usrq usps msrq msps pmpr pmch ebcp ebac ebca ebpt name frmt extn smab sall "
        "sran save ");
    EXPECT_EQ(actions[1]["values"]["pmpr"],
              hostsim::Json::parse(R"({"name":"인쇄 허용","value":3})"));
    EXPECT_EQ(actions[1]["values"]["pmch"],
              hostsim::Json::parse(R"({"name":"변경 가능","value":5})"));
    EXPECT_EQ(actions[1]["values"]["name"], "D:\\out\\sheet.pdf");
    EXPECT_EQ(actions[1]["values"]["optn"], 10);
    EXPECT_EQ(actions[2]["event"], "adobe_closeDocument");
    EXPECT_EQ(actions[2]["values"], hostsim::Json::parse(R"({"all.":false,"save":false})"));
    for (const auto& a : actions) EXPECT_EQ(a["dialogMode"], 3);
    EXPECT_TRUE(stage.host.actionBlocks.empty());
    EXPECT_FALSE(fs::exists(root / "out/sheet.png"));
    ExpectDocumentAsBefore();
}

TEST_F(ExportRunTest, TheIteratorNumbersBothFilesAndAdvancesOnce)
{
    Figure();
    Texts("D:\\out\\", "\\sheet", "7", "150");
    Check()[1] = 1;
    Option()[0] = 2;
    Option()[1] = 0;
    Run();
    EXPECT_TRUE(fs::exists(root / "out/sheet7.png"));
    EXPECT_TRUE(fs::exists(root / "out/sheet7.pdf"));
    EXPECT_EQ(p().paramText[kExportCategory][kExportCommand][2], "8");
    EXPECT_EQ(
        p().BuildUpdateValueMessage(p().commandUpdateData),
        R"({"messageType":"updateValue","vantoVersion":"10503000","updateData":[["parameterValue3","8"]]})");
    // A preview writes nothing and leaves the iterator alone.
    p().commandUpdateData.clear();
    Run(0);
    EXPECT_EQ(p().paramText[kExportCategory][kExportCommand][2], "8");
    EXPECT_TRUE(p().commandUpdateData.empty());
    EXPECT_FALSE(fs::exists(root / "out/sheet8.png"));
}

TEST_F(ExportRunTest, AMissingFolderAlertsAndWritesToTheDocumentsFolder)
{
    Figure();
    Texts("D:\\nope\\", "sheet", "1", "150");
    Option()[1] = 0;
    Check()[3] = 1;
    Run();
    ASSERT_EQ(stage.host.alerts.size(), 1u);
    EXPECT_EQ(stage.host.alerts[0],
              "폴더(D:\\nope)를 찾을 수 없습니다. 기본 문서 폴더에 내보내기 합니다.");
    EXPECT_TRUE(fs::exists(root / "documents/sheet.png"));
    const auto data = platform::control::ClipboardData(platform::kClipboardFormatFileDrop);
    ASSERT_TRUE(data);
    EXPECT_EQ(platform::control::DecodeFileDropList(*data),
              std::vector<std::string>{"C:\\Users\\sim\\Documents\\sheet.png"});
}

TEST_F(ExportRunTest, TheCurrentFilesNameAndFolder)
{
    Figure();
    Option()[1] = 2;
    // Never saved: the documents folder, under the document's name.
    stage.host.CurrentDocument()->name = "Untitled-1";
    Run();
    EXPECT_TRUE(fs::exists(root / "documents/Untitled-1.png"));
    // Saved: its own folder.
    stage.host.CurrentDocument()->name = "work.ai";
    stage.host.CurrentDocument()->filePath = "D:\\out\\work.ai";
    Run();
    EXPECT_TRUE(fs::exists(root / "out/work.ai.png"));
    EXPECT_TRUE(stage.host.alerts.empty());
}

TEST_F(ExportRunTest, AFullDiskIsSaidAndLeavesNoGroupAndRecordingResumed)
{
    Figure();
    Option()[0] = 2;
    Option()[1] = 0;
    Check()[3] = 1;
    // A full disk: neither file is written, the run goes on to its end and names both.
    platform::control::SetWriteFault(0);
    Run();
    platform::control::SetWriteFault(std::nullopt);
    EXPECT_FALSE(fs::exists(root / "out/sheet.png"));
    EXPECT_FALSE(fs::exists(root / "out/sheet.pdf"));
    EXPECT_FALSE(platform::control::ClipboardData(platform::kClipboardFormatFileDrop));
    EXPECT_EQ(p().commandInputErrors,
              std::vector<std::string>{
                  UnwrittenFilesMessage({"D:\\out\\sheet.png", "D:\\out\\sheet.pdf"}) + "\n"});
    ExpectDocumentAsBefore();
}

// A file whose path a folder takes is not written: one alert names it, the other format is
// still written, only a written PNG goes onto the clipboard, and the iterator moves on only when
// a file carries its number.
TEST_F(ExportRunTest, AFileThatCannotBeWrittenIsNamedAndTheOtherWritten)
{
    Figure();
    const struct {
        const char* what;
        bool pngTaken, pdfTaken;
        std::vector<std::string> unwritten;
        const char* iterator;  // afterwards
    } cases[] = {
        {"the PNG's path", true, false, {"D:\\out\\sheet7.png"}, "8"},
        {"the PDF's path", false, true, {"D:\\out\\sheet7.pdf"}, "8"},
        {"both paths", true, true, {"D:\\out\\sheet7.png", "D:\\out\\sheet7.pdf"}, "7"},
    };
    for (const auto& c : cases) {
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        if (c.pngTaken) fs::create_directories(root / "out/sheet7.png");
        if (c.pdfTaken) fs::create_directories(root / "out/sheet7.pdf");
        ASSERT_TRUE(CopyFilesToClipboard({"D:\\old.png"}));
        stage.host.alerts.clear();
        p().commandUpdateData.clear();
        Texts("D:\\out\\", "sheet", "7", "150");
        Check()[1] = 1;
        Check()[3] = 1;
        Option()[0] = 2;  // "PDF, PNG"
        Option()[1] = 0;
        Run();
        EXPECT_EQ(p().commandInputErrors,
                  std::vector<std::string>{UnwrittenFilesMessage(c.unwritten) + "\n"})
            << c.what;
        EXPECT_EQ(fs::is_regular_file(root / "out/sheet7.png"), !c.pngTaken) << c.what;
        EXPECT_EQ(fs::is_regular_file(root / "out/sheet7.pdf"), !c.pdfTaken) << c.what;
        if (!c.pngTaken) {
            EXPECT_TRUE(DecodePng(Read(root / "out/sheet7.png"))) << c.what;
        }
        if (!c.pdfTaken) {
            EXPECT_TRUE(OpenPdf(root / "out/sheet7.pdf")) << c.what;
        }
        const auto dropped = platform::control::ClipboardData(platform::kClipboardFormatFileDrop);
        ASSERT_TRUE(dropped) << c.what;
        EXPECT_EQ(platform::control::DecodeFileDropList(*dropped),
                  std::vector<std::string>{c.pngTaken ? "D:\\old.png" : "D:\\out\\sheet7.png"})
            << c.what;
        EXPECT_EQ(p().paramText[kExportCategory][kExportCommand][2], c.iterator) << c.what;
        EXPECT_EQ(p().commandUpdateData.size(), std::string(c.iterator) == "8" ? 1u : 0u) << c.what;
        ExpectDocumentAsBefore();
    }
}

// Run as the command panel runs it: the resolution the runner checks is the one the PNG is
// written at, for plain numbers and formulas alike; one that is no finite number above 0 is
// refused with its field named and writes nothing.
TEST_F(ExportRunTest, TheResolutionWrittenIsTheOneChecked)
{
    Figure();
    Option()[0] = 1;  // "PNG"
    Option()[1] = 0;
    p().currentCommandCategory = kExportCategory;
    p().currentCommandIndex = kExportCommand;
    const struct {
        const char* dpi;
        int width;  // the 72 pt rectangle's pixels; 0: refused
        const char* alert;
    } cases[] = {
        {"300", 300, nullptr},
        {"600/2", 300, nullptr},
        {"150*2", 300, nullptr},
        {"\\sqrt{22500}", 150, nullptr},
        {"1/0", 0, "해상도(DPI): 값이 유한하지 않습니다.\n"},
        {"\\sqrt{-1}", 0, "해상도(DPI): 값이 유한하지 않습니다.\n"},
        {"0", 0, "해상도(DPI): 0보다 큰 수를 입력하세요.\n"},
        {"-72", 0, "해상도(DPI): 0보다 큰 수를 입력하세요.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        stage.host.alerts.clear();
        Texts("D:\\out\\", "sheet", "1", c.dpi);
        EXPECT_EQ(p().RunCommand(kExportCategory, kExportCommand), c.width != 0);
        if (c.width == 0) {
            EXPECT_EQ(stage.host.alerts, std::vector<std::string>{c.alert});
            EXPECT_TRUE(fs::is_empty(root / "out"));
        } else {
            EXPECT_TRUE(stage.host.alerts.empty());
            const auto png = DecodePng(Read(root / "out/sheet.png"));
            ASSERT_TRUE(png);
            EXPECT_EQ(png->width, c.width);
            EXPECT_EQ(png->height, c.width / 2);
        }
        ExpectDocumentAsBefore();
    }
}

// A file name left blank (nothing, a lone backslash, blanks) or ending in a folder ("sheet\")
// would write ".png" and ".pdf": run as the command panel runs it, the name field is refused and
// named, as an empty resolution is, and nothing is written or left in the document. With the
// iterator's number, or named after the current file, the files have a name and are written.
TEST_F(ExportRunTest, ABlankFileNameIsRefusedUnlessTheFilesGetANameElsewhere)
{
    Figure();
    Option()[0] = 2;  // "PDF, PNG"
    p().currentCommandCategory = kExportCategory;
    p().currentCommandIndex = kExportCommand;
    stage.host.CurrentDocument()->name = "Untitled-1";
    const std::string blank = "파일 이름: 입력란이 비어 있습니다. 값을 입력하십시오.\n";
    const std::string folderOnly =
        "파일 이름: 마지막 \\ 뒤에 파일 이름이 없습니다. 파일 이름을 입력하십시오.\n";
    const struct {
        const char* name;
        int32_t iterator;     // the iterator check box
        int32_t naming;       // option list 2
        const char* written;  // the PNG written, relative to the temporary root; null: refused
        const std::string* refusal = nullptr;
    } cases[] = {
        {"", 0, 0, nullptr, &blank},
        {"\\", 0, 0, nullptr, &blank},
        {"   ", 0, 0, nullptr, &blank},
        {"\\ \t", 0, 1, nullptr, &blank},
        {"sheet\\", 0, 0, nullptr, &folderOnly},
        {"sheet/ ", 0, 1, nullptr, &folderOnly},
        {"", 0, 2, "documents/Untitled-1.png"},
        {"", 1, 0, "out/7.png"},
        {"sheet\\", 1, 0, "out/sheet/7.png"},
        {"sheet", 0, 0, "out/sheet.png"},
        {"0", 0, 0, "out/0.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.name + "] " + std::to_string(c.iterator) + " " +
                     std::to_string(c.naming));
        for (const char* folder : {"out", "documents"}) {
            fs::remove_all(root / folder);
            fs::create_directories(root / folder);
        }
        fs::create_directories(root / "out/sheet");
        stage.host.alerts.clear();
        stage.host.actions.clear();
        Texts("D:\\out\\", c.name, "7", "150");
        Check()[1] = c.iterator;
        Option()[1] = c.naming;
        const bool ran = p().RunCommand(kExportCategory, kExportCommand);
        if (c.written == nullptr) {
            EXPECT_FALSE(ran);
            EXPECT_EQ(stage.host.alerts, std::vector<std::string>{*c.refusal});
            EXPECT_EQ(CommandFieldIdsNamed(kExportCategory, kExportCommand, *c.refusal),
                      std::vector<std::string>{"parameterValue2"});
            EXPECT_TRUE(fs::is_empty(root / "out/sheet"));
            EXPECT_EQ(std::distance(fs::directory_iterator(root / "out"), {}), 1);
            EXPECT_TRUE(fs::is_empty(root / "documents"));
            EXPECT_TRUE(stage.host.actions.empty());
            EXPECT_EQ(p().paramText[kExportCategory][kExportCommand][2], "7");
        } else {
            EXPECT_TRUE(ran);
            EXPECT_TRUE(stage.host.alerts.empty());
            EXPECT_TRUE(fs::exists(root / c.written));
            EXPECT_FALSE(fs::exists(root / "out/.png"));
            EXPECT_FALSE(fs::exists(root / "out/sheet/.png"));
        }
        ExpectDocumentAsBefore();
    }
}

// A resolution that gives no picture ("0", no number, below 0) with the clipboard on: no PNG, the
// clipboard keeps what it held, the iterator stays, and the alert names the PNG.
TEST_F(ExportRunTest, NoPictureAtTheResolutionLeavesTheClipboardAndTheIterator)
{
    Figure();
    Check()[1] = 1;
    Check()[3] = 1;
    Option()[0] = 1;  // "PNG"
    Option()[1] = 0;
    for (const char* dpi : {"0", "dpi", "-72"}) {
        ASSERT_TRUE(CopyFilesToClipboard({"D:\\old.png"}));
        stage.host.alerts.clear();
        Texts("D:\\out\\", "sheet", "7", dpi);
        Run();
        EXPECT_FALSE(fs::exists(root / "out/sheet7.png")) << dpi;
        const auto dropped = platform::control::ClipboardData(platform::kClipboardFormatFileDrop);
        ASSERT_TRUE(dropped) << dpi;
        EXPECT_EQ(platform::control::DecodeFileDropList(*dropped),
                  std::vector<std::string>{"D:\\old.png"})
            << dpi;
        EXPECT_EQ(p().paramText[kExportCategory][kExportCommand][2], "7") << dpi;
        EXPECT_TRUE(p().commandUpdateData.empty()) << dpi;
        EXPECT_EQ(p().commandInputErrors,
                  std::vector<std::string>{UnwrittenFilesMessage({"D:\\out\\sheet7.png"}) + "\n"})
            << dpi;
        ExpectDocumentAsBefore();
    }
}

// Nothing selected, or only the reference marks the export leaves out: one alert, no file, no
// action played, the clipboard and the iterator as they were; a missing folder is not mentioned.
TEST_F(ExportRunTest, NothingToExportIsSaidAndWritesNothing)
{
    Figure();
    const auto arts = stage.TopArts();  // rectangle, square, segment, dot, frame marker
    const struct {
        const char* what;
        std::vector<std::size_t> selected;
        const char* folder;
    } cases[] = {
        {"nothing selected", {}, "D:\\out\\"},
        {"the reference segment", {2}, "D:\\out\\"},
        {"the three reference marks", {2, 3, 4}, "D:\\out\\"},
        {"the reference segment, to a missing folder", {2}, "D:\\nope\\"},
    };
    for (const auto& c : cases) {
        stage.host.SelectNone();
        for (std::size_t i : c.selected) stage.host.SelectById(arts[i]->id);
        stage.host.alerts.clear();
        Texts(c.folder, "sheet", "7", "150");
        Check()[1] = 1;
        Check()[3] = 1;
        Option()[0] = 2;
        Option()[1] = 0;
        Run();
        EXPECT_EQ(p().commandInputErrors,
                  std::vector<std::string>{std::string(kNothingToExportMessage) + "\n"})
            << c.what;
        EXPECT_TRUE(fs::is_empty(root / "out")) << c.what;
        EXPECT_TRUE(fs::is_empty(root / "documents")) << c.what;
        EXPECT_TRUE(stage.host.actions.empty()) << c.what;
        EXPECT_FALSE(platform::control::ClipboardData(platform::kClipboardFormatFileDrop))
            << c.what;
        EXPECT_EQ(p().paramText[kExportCategory][kExportCommand][2], "7") << c.what;
        EXPECT_TRUE(p().commandUpdateData.empty()) << c.what;
        ExpectDocumentAsBefore();
    }
}

TEST_F(ExportRunTest, FrameMarkerGroups)
{
    struct Case {
        const char* name;
        double startShift;  // of the third axis' start
        bool extraChild;
        double secondCyan;  // 1: the second axis stroked cyan as well
        bool want;
    };
    const Case cases[] = {
        {"marker", 0, false, 0, true},
        {"starts apart", 1e-3, false, 0, false},
        {"starts within 1e-7", 5e-8, false, 0, true},
        {"a fourth child", 0, true, 0, false},
        {"two cyan axes", 0, false, 1, false},
    };
    for (const Case& c : cases) {
        ArtHandle marker = nullptr;
        p().MakeFrameMarker3D(&marker, 50, 50, 40, 0, -20, 0, 40, -20, 0);
        ASSERT_NE(marker, nullptr);
        ArtHandle child = nullptr, axes[3] = {};
        sArt->GetArtFirstChild(marker, &child);
        for (int k = 0; k < 3 && child != nullptr; ++k) {
            axes[k] = child;
            sArt->GetArtSibling(child, &child);
        }
        if (c.startShift != 0) {
            PathSegment s[2];
            sPath->GetPathSegments(axes[2], 0, 2, s);
            s[0].p.x += c.startShift;
            s[0].in = s[0].out = s[0].p;
            sPath->SetPathSegments(axes[2], 0, 2, s);
        }
        if (c.secondCyan != 0) {
            PathStyle style;
            bool advanced = false;
            sPathStyle->GetPathStyle(axes[1], &style, &advanced);
            style.stroke.color = hostsim::ProcessColor(1, 0, 0, 0);
            sPathStyle->SetPathStyle(axes[1], &style);
        }
        if (c.extraChild) {
            ArtHandle extra = nullptr;
            sArt->NewArt(kGroupArt, kPlaceInsideOnTop, marker, &extra);
        }
        EXPECT_EQ(p().IsFrameMarker3DGroup(marker), c.want) << c.name;
        EXPECT_FALSE(p().IsFrameMarker3DGroup(axes[0])) << c.name;
        sArt->DisposeArt(marker);
    }
}

}  // namespace
