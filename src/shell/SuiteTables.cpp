/*
 * Declares the two suite tables the plug-in object is built with and returns them from
 * SorvaneSuiteTables. Each entry pairs a suite name and version with the address of the pointer
 * that receives the suite. The framework table travels with kFrameworkSuiteCount. The import table
 * carries no count: it holds its host and text-engine suites, a terminator, the run behind it, and
 * a closing null-named entry. Sorvane::AcquireOptionalSuites and ReleaseOptionalSuites walk only
 * that run, from the entry after FindImportTerminator up to the next null name, so the table's
 * size expression and its initializers must describe the same layout.
 */
#include "shell/SuiteTables.h"

#include "hostaccess/HostSuites.h"

namespace {

// Suites the plug-in holds but nothing calls yet: untyped pointers. A suite that gains a
// declared struct moves to shell/HostSuites.h with a typed pointer.
const void* sSpPlugIns = nullptr;
// These pointers can be reached only through the tables' slots: in an anonymous namespace no other
// file can name them, and in this file only the entries take their addresses. Declaration order is
// free, because entries hold addresses, not positions: sSpBlocks is the import table's first entry
// and sSpInterface its ninth.
const void* sSpBlocks = nullptr;
// Each is a non-const pointer to const data, so the type allows a suite address to be stored into
// it through the entry's slot, while nothing here can write through it to the suite.
const void* sSpInterface = nullptr;
// sApplication and sRealMath back entries before the terminator, between the typed sHitTest and
// sPanel entries.
const void* sApplication = nullptr;
const void* sRealMath = nullptr;
// sControlBar follows the typed sPanelFlyoutMenu entry and sColorConversion follows sDocumentList,
// both before the terminator.
const void* sControlBar = nullptr;
const void* sColorConversion = nullptr;
// Of the dictionary suites only the iterator is untyped here; sDictionary and sEntry, its
// neighbours in the table, are typed.
const void* sDictionaryIterator = nullptr;
// sArray and sCountedObject sit between the typed sSymbol and sLiveEffect entries.
const void* sArray = nullptr;
const void* sCountedObject = nullptr;
// sRasterize, sArtSet and sAssertion are the last untyped AI-named pointers; the assertion entry
// ends the AI suites and the ATE entries follow it with no gap.
const void* sRasterize = nullptr;
const void* sArtSet = nullptr;
const void* sAssertion = nullptr;
// The ATE pointers from here on back entries that all lie before the terminator, so none of them
// is in the run AcquireOptionalSuites walks. The typed ATE suites (sCharFeatures, sCharStyle,
// sTextRange, sDocumentTextResources) are not declared here.
const void* sAteApplicationPaint = nullptr;
const void* sAteCompFont = nullptr;
const void* sAteCompFontClass = nullptr;
const void* sAteCompFontClassSet = nullptr;
const void* sAteCompFontComponent = nullptr;
const void* sAteCompFontSet = nullptr;
const void* sAteGlyphRun = nullptr;
const void* sAteGlyphRunsIterator = nullptr;
const void* sAteListStyle = nullptr;
const void* sAteListStyleSet = nullptr;
const void* sAteMojiKumi = nullptr;
const void* sAteMojiKumiSet = nullptr;
// The ATE TextFrame suite and the AI Text Frame suite are separate entries with separate pointers:
// this one is untyped, and the AI one fills the typed sTextFrame.
const void* sAteTextFrame = nullptr;
const void* sAteTextFramesIterator = nullptr;
const void* sAteTextLine = nullptr;
const void* sAteTextLinesIterator = nullptr;
const void* sAteTextResources = nullptr;
// The application text resources are untyped here, while the document text resources entry fills
// the typed sDocumentTextResources.
const void* sAteApplicationTextResources = nullptr;
const void* sAteVersionInfo = nullptr;
// The ATE array suites run as one block in the table, from ArrayApplicationPaintRef to
// ArrayDiacVPos, in the same order as these pointers. ArrayLine and ArrayComposerEngine are
// declared and listed apart, just before the terminator.
const void* sAteArrayApplicationPaintRef = nullptr;
const void* sAteArrayReal = nullptr;
const void* sAteArrayBool = nullptr;
const void* sAteArrayInteger = nullptr;
const void* sAteArrayLineCapType = nullptr;
const void* sAteArrayFigureStyle = nullptr;
const void* sAteArrayLineJoinType = nullptr;
const void* sAteArrayWariChuJustification = nullptr;
const void* sAteArrayStyleRunAlignment = nullptr;
const void* sAteArrayAutoKernType = nullptr;
const void* sAteArrayBaselineDirection = nullptr;
const void* sAteArrayLanguage = nullptr;
const void* sAteArrayFontCapsOption = nullptr;
const void* sAteArrayFontBaselineOption = nullptr;
const void* sAteArrayFontOpenTypePositionOption = nullptr;
const void* sAteArrayUnderlinePosition = nullptr;
const void* sAteArrayStrikethroughPosition = nullptr;
const void* sAteArrayParagraphJustification = nullptr;
// The array-of-arrays suite has its own entry and pointer, apart from sAteArrayReal.
const void* sAteArrayArrayReal = nullptr;
const void* sAteArrayBurasagariType = nullptr;
const void* sAteArrayPreferredKinsokuOrder = nullptr;
const void* sAteArrayKinsokuRef = nullptr;
const void* sAteArrayListStyleRef = nullptr;
const void* sAteArrayListStyleSetRef = nullptr;
const void* sAteArrayMojiKumiRef = nullptr;
const void* sAteArrayMojiKumiSetRef = nullptr;
const void* sAteArrayTabStopsRef = nullptr;
const void* sAteArrayLeadingType = nullptr;
const void* sAteArrayFontRef = nullptr;
const void* sAteArrayGlyphID = nullptr;
const void* sAteArrayRealPoint = nullptr;
const void* sAteArrayRealMatrix = nullptr;
const void* sAteArrayParagraphDirection = nullptr;
const void* sAteArrayJustificationMethod = nullptr;
const void* sAteArrayKashidaWidth = nullptr;
const void* sAteArrayKashidas = nullptr;
const void* sAteArrayDirOverride = nullptr;
const void* sAteArrayDigitSet = nullptr;
const void* sAteArrayDiacVPos = nullptr;
// sAteCharInspector's entry comes right after the typed sCharFeatures entry, whose suite
// PostStartupPlugin uses to create the three label features.
const void* sAteCharInspector = nullptr;
// sAteCharStyles and its iterator are untyped; the single-style entry before them fills the typed
// sCharStyle.
const void* sAteCharStyles = nullptr;
const void* sAteCharStylesIterator = nullptr;
const void* sAteFind = nullptr;
const void* sAteFont = nullptr;
const void* sAteGlyph = nullptr;
const void* sAteGlyphs = nullptr;
const void* sAteGlyphsIterator = nullptr;
const void* sAteKinsoku = nullptr;
const void* sAteKinsokuSet = nullptr;
// Unlike the character features, whose typed pointer is used at start-up, the paragraph features
// and paragraph inspector suites are untyped.
const void* sAteParaFeatures = nullptr;
const void* sAteParagraph = nullptr;
const void* sAteParagraphsIterator = nullptr;
const void* sAteParaInspector = nullptr;
const void* sAteParaStyle = nullptr;
const void* sAteParaStyles = nullptr;
const void* sAteParaStylesIterator = nullptr;
const void* sAteSpell = nullptr;
const void* sAteStories = nullptr;
const void* sAteStory = nullptr;
const void* sAteTabStop = nullptr;
const void* sAteTabStops = nullptr;
const void* sAteTabStopsIterator = nullptr;
// The plural TextRanges suite is untyped here, while the singular TextRange entry just before it
// fills the typed sTextRange.
const void* sAteTextRanges = nullptr;
const void* sAteTextRangesIterator = nullptr;
const void* sAteTextRunsIterator = nullptr;
const void* sAteWordsIterator = nullptr;
// These back the last two entries before the import terminator. Every pointer in this namespace
// therefore belongs to the framework table or to an entry before that terminator. The only entry
// behind the terminator fills the typed sCsxsExtension.
const void* sAteArrayLine = nullptr;
const void* sAteArrayComposerEngine = nullptr;

}  // namespace

// The framework table, walked by count.
framework::SuiteTableEntry gFrameworkSuiteTable[kFrameworkSuiteCount] = {
    {"SP Access Suite", 3, &sAccess},     {"SP Plug-ins Suite", 6, &sSpPlugIns},
    {"AI Notifier Suite", 4, &sNotifier}, {"AI Context Suite", 10, &sContext},
    {"AI User Suite", 21, &sUser},        {"AI File Path Suite", 8, &sFilePath},
    {"AI Folders Suite", 5, &sFolders},
};

// The import table: the host suites, then the text-engine suites, then the terminator; the
// terminator's version is 0, so the loader sees no optional suites and the entries behind it
// are acquired by Sorvane::AcquireOptionalSuites after start-up.
framework::SuiteTableEntry gImportSuiteTable[kImportSuiteCount + 1 + kSuitesBehindTerminator + 1] =
    {
        {"SP Blocks Suite", 2, &sSpBlocks},
        {"AI Plugin Suite", 5, &sPlugin},
        {"AI Menu Suite", 11, &sMenu},
        {"AI Unicode String Suite", 9, &sUnicodeString},
        {"AI Matching Art Suite", 7, &sMatchingArt},
        {"AI Art Suite", 21, &sArt},
        {"AI Path Suite", 12, &sPath},
        {"AI Document View Suite", 15, &sDocumentView},
        {"SP Interface Suite", 2, &sSpInterface},
        {"AI Path Style Suite", 14, &sPathStyle},
        {"AI Text Frame Suite", 4, &sTextFrame},
        {"AI Document Suite", 20, &sDocument},
        {"AI Font Suite", 6, &sFont},
        {"AI Group Suite", 5, &sGroup},
        {"AI Tool Suite", 19, &sTool},
        {"AIATE Paint Suite", 3, &sAteTextPaint},
        {"AI Annotator Suite", 6, &sAnnotator},
        {"AI Annotator Drawer Suite", 8, &sAnnotatorDrawer},
        {"AI Transform Art Suite", 3, &sTransformArt},
        {"AI Undo Suite", 11, &sUndo},
        {"AI String Format Utils Suite", 3, &sStringFormatUtils},
        {"AI Hit Test Suite", 7, &sHitTest},
        {"AI Application Suite", 3, &sApplication},
        {"AI Real Math Suite", 5, &sRealMath},
        {"AI Panel Suite", 4, &sPanel},
        {"AI Panel Flyout Menu Suite", 2, &sPanelFlyoutMenu},
        {"AI Control Bar Suite", 2, &sControlBar},
        {"AI Timer Suite", 5, &sTimer},
        {"AI Document List Suite", 11, &sDocumentList},
        {"AI Color Conversion Suite", 10, &sColorConversion},
        {"AI Artboard Suite", 6, &sArtboard},
        {"AI Layer Suite", 13, &sLayer},
        {"AI User Interface Theme Suite", 2, &sUserInterfaceTheme},
        {"AI Placed Suite", 10, &sPlaced},
        {"AI Action Manager Suite", 5, &sActionManager},
        {"AI Beautiful Strokes Suite", 3, &sBeautifulStrokes},
        {"AI Dictionary Suite", 10, &sDictionary},
        {"AI Dictionary Iterator Suite", 5, &sDictionaryIterator},
        {"AI Entry Suite", 7, &sEntry},
        {"AI Art Style Suite", 8, &sArtStyle},
        {"AI Art Style Parser Suite", 9, &sArtStyleParser},
        {"AI Symbol Suite", 8, &sSymbol},
        {"AI Array Suite", 6, &sArray},
        {"AI Counted Object Suite", 3, &sCountedObject},
        {"AI Live Effect Suite", 7, &sLiveEffect},
        {"AI Pattern Suite", 10, &sPattern},
        {"AI Rasterize Suite", 12, &sRasterize},
        {"AI Data Filter Suite", 9, &sDataFilter},
        {"AI Image Optimization Suite", 7, &sImageOptimization},
        {"AI Art Set Suite", 9, &sArtSet},
        {"AI Assertion Suite", 1, &sAssertion},
        {"ATE ApplicationPaint Suite", 1, &sAteApplicationPaint},
        {"ATE CompFont Suite", 1, &sAteCompFont},
        {"ATE CompFontClass Suite", 1, &sAteCompFontClass},
        {"ATE CompFontClassSet Suite", 1, &sAteCompFontClassSet},
        {"ATE CompFontComponent Suite", 1, &sAteCompFontComponent},
        {"ATE CompFontSet Suite", 1, &sAteCompFontSet},
        {"ATE GlyphRun Suite", 2, &sAteGlyphRun},
        {"ATE GlyphRunsIterator Suite", 1, &sAteGlyphRunsIterator},
        {"ATE ListStyle Suite", 1, &sAteListStyle},
        {"ATE ListStyleSet Suite", 1, &sAteListStyleSet},
        {"ATE MojiKumi Suite", 1, &sAteMojiKumi},
        {"ATE MojiKumiSet Suite", 1, &sAteMojiKumiSet},
        {"ATE TextFrame Suite", 101, &sAteTextFrame},
        {"ATE TextFramesIterator Suite", 1, &sAteTextFramesIterator},
        {"ATE TextLine Suite", 2, &sAteTextLine},
        {"ATE TextLinesIterator Suite", 1, &sAteTextLinesIterator},
        {"ATE TextResources Suite", 1, &sAteTextResources},
        {"ATE ApplicationTextResources Suite", 2, &sAteApplicationTextResources},
        {"ATE DocumentTextResources Suite", 102, &sDocumentTextResources},
        {"ATE VersionInfo Suite", 1, &sAteVersionInfo},
        {"ATE ArrayApplicationPaintRef Suite", 1, &sAteArrayApplicationPaintRef},
        {"ATE ArrayReal Suite", 1, &sAteArrayReal},
        {"ATE ArrayBool Suite", 1, &sAteArrayBool},
        {"ATE ArrayInteger Suite", 1, &sAteArrayInteger},
        {"ATE ArrayLineCapType Suite", 1, &sAteArrayLineCapType},
        {"ATE ArrayFigureStyle Suite", 1, &sAteArrayFigureStyle},
        {"ATE ArrayLineJoinType Suite", 1, &sAteArrayLineJoinType},
        {"ATE ArrayWariChuJustification Suite", 1, &sAteArrayWariChuJustification},
        {"ATE ArrayStyleRunAlignment Suite", 1, &sAteArrayStyleRunAlignment},
        {"ATE ArrayAutoKernType Suite", 1, &sAteArrayAutoKernType},
        {"ATE ArrayBaselineDirection Suite", 1, &sAteArrayBaselineDirection},
        {"ATE ArrayLanguage Suite", 1, &sAteArrayLanguage},
        {"ATE ArrayFontCapsOption Suite", 1, &sAteArrayFontCapsOption},
        {"ATE ArrayFontBaselineOption Suite", 1, &sAteArrayFontBaselineOption},
        {"ATE ArrayFontOpenTypePositionOption Suite", 1, &sAteArrayFontOpenTypePositionOption},
        {"ATE ArrayUnderlinePosition Suite", 1, &sAteArrayUnderlinePosition},
        {"ATE ArrayStrikethroughPosition Suite", 1, &sAteArrayStrikethroughPosition},
        {"ATE ArrayParagraphJustification Suite", 1, &sAteArrayParagraphJustification},
        {"ATE ArrayArrayReal Suite", 1, &sAteArrayArrayReal},
        {"ATE ArrayBurasagariType Suite", 1, &sAteArrayBurasagariType},
        {"ATE ArrayPreferredKinsokuOrder Suite", 1, &sAteArrayPreferredKinsokuOrder},
        {"ATE ArrayKinsokuRef Suite", 1, &sAteArrayKinsokuRef},
        {"ATE ArrayListStyleRef Suite", 1, &sAteArrayListStyleRef},
        {"ATE ArrayListStyleSetRef Suite", 1, &sAteArrayListStyleSetRef},
        {"ATE ArrayMojiKumiRef Suite", 1, &sAteArrayMojiKumiRef},
        {"ATE ArrayMojiKumiSetRef Suite", 1, &sAteArrayMojiKumiSetRef},
        {"ATE ArrayTabStopsRef Suite", 1, &sAteArrayTabStopsRef},
        {"ATE ArrayLeadingType Suite", 1, &sAteArrayLeadingType},
        {"ATE ArrayFontRef Suite", 1, &sAteArrayFontRef},
        {"ATE ArrayGlyphID Suite", 1, &sAteArrayGlyphID},
        {"ATE ArrayRealPoint Suite", 1, &sAteArrayRealPoint},
        {"ATE ArrayRealMatrix Suite", 1, &sAteArrayRealMatrix},
        {"ATE ArrayParagraphDirection Suite", 1, &sAteArrayParagraphDirection},
        {"ATE ArrayJustificationMethod Suite", 1, &sAteArrayJustificationMethod},
        {"ATE ArrayKashidaWidth Suite", 1, &sAteArrayKashidaWidth},
        {"ATE ArrayKashidas Suite", 1, &sAteArrayKashidas},
        {"ATE ArrayDirOverride Suite", 1, &sAteArrayDirOverride},
        {"ATE ArrayDigitSet Suite", 1, &sAteArrayDigitSet},
        {"ATE ArrayDiacVPos Suite", 1, &sAteArrayDiacVPos},
        {"ATE CharFeatures Suite", 102, &sCharFeatures},
        {"ATE CharInspector Suite", 102, &sAteCharInspector},
        {"ATE CharStyle Suite", 1, &sCharStyle},
        {"ATE CharStyles Suite", 1, &sAteCharStyles},
        {"ATE CharStylesIterator Suite", 1, &sAteCharStylesIterator},
        {"ATE Find Suite", 101, &sAteFind},
        {"ATE Font Suite", 1, &sAteFont},
        {"ATE Glyph Suite", 1, &sAteGlyph},
        {"ATE Glyphs Suite", 1, &sAteGlyphs},
        {"ATE GlyphsIterator Suite", 1, &sAteGlyphsIterator},
        {"ATE Kinsoku Suite", 1, &sAteKinsoku},
        {"ATE KinsokuSet Suite", 1, &sAteKinsokuSet},
        {"ATE ParaFeatures Suite", 102, &sAteParaFeatures},
        {"ATE Paragraph Suite", 1, &sAteParagraph},
        {"ATE ParagraphsIterator Suite", 1, &sAteParagraphsIterator},
        {"ATE ParaInspector Suite", 102, &sAteParaInspector},
        {"ATE ParaStyle Suite", 1, &sAteParaStyle},
        {"ATE ParaStyles Suite", 1, &sAteParaStyles},
        {"ATE ParaStylesIterator Suite", 1, &sAteParaStylesIterator},
        {"ATE Spell Suite", 102, &sAteSpell},
        {"ATE Stories Suite", 1, &sAteStories},
        {"ATE Story Suite", 1, &sAteStory},
        {"ATE TabStop Suite", 1, &sAteTabStop},
        {"ATE TabStops Suite", 1, &sAteTabStops},
        {"ATE TabStopsIterator Suite", 1, &sAteTabStopsIterator},
        {"ATE TextRange Suite", 1, &sTextRange},
        {"ATE TextRanges Suite", 1, &sAteTextRanges},
        {"ATE TextRangesIterator Suite", 1, &sAteTextRangesIterator},
        {"ATE TextRunsIterator Suite", 1, &sAteTextRunsIterator},
        {"ATE WordsIterator Suite", 1, &sAteWordsIterator},
        {"ATE ArrayLine Suite", 1, &sAteArrayLine},
        {"ATE ArrayComposerEngine Suite", 1, &sAteArrayComposerEngine},
        {nullptr, 0, nullptr},
        {"AI CSXS Extension Suite", 4, &sCsxsExtension},
        {nullptr, 0, nullptr},
};

// Hands the framework both tables. Only the framework table travels with a count, so the import
// table's null-named entries alone mark its terminator and its end. Removing or moving either
// entry changes which suites are treated as optional.
framework::SuiteTableSet SorvaneSuiteTables()
{
    return {gFrameworkSuiteTable, kFrameworkSuiteCount, gImportSuiteTable};
}
