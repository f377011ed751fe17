/*
 * Defines the process-wide suite pointers that the header declares. Each starts as null, so every
 * caller's null check fails until the loader stores a suite. Each pointer is to a const suite: the
 * loader may reassign the pointer, but callers only read through it.
 */
#include "hostaccess/HostSuites.h"

// sBasic, sAccess, sPlugin and sNotifier are defined with the framework, which calls through
// them itself (framework/FrameworkSuites.h).

const ContextSuite* sContext = nullptr;
// ShowHostAlert shows nothing and returns kNoErr while this pointer or its MessageAlert entry is
// null.
const UserSuite* sUser = nullptr;
const FoldersSuite* sFolders = nullptr;
const FilePathSuite* sFilePath = nullptr;
const MenuSuite* sMenu = nullptr;
const UnicodeStringSuite* sUnicodeString = nullptr;
const MatchingArtSuite* sMatchingArt = nullptr;
const ArtSuite* sArt = nullptr;
const PathSuite* sPath = nullptr;
const DocumentViewSuite* sDocumentView = nullptr;
const PathStyleSuite* sPathStyle = nullptr;
const TextFrameSuite* sTextFrame = nullptr;
const DocumentSuite* sDocument = nullptr;
// InstalledFonts returns an empty list while this is null.
const FontSuite* sFont = nullptr;
const GroupSuite* sGroup = nullptr;
// SelectHostSelectionTool checks both this pointer and its SetSelectedToolByName entry before
// calling.
const ToolSuite* sTool = nullptr;
const AteTextPaintSuite* sAteTextPaint = nullptr;
const AnnotatorSuite* sAnnotator = nullptr;
const AnnotatorDrawerSuite* sAnnotatorDrawer = nullptr;
const TransformArtSuite* sTransformArt = nullptr;
const HitTestSuite* sHitTest = nullptr;
const UndoSuite* sUndo = nullptr;
const StringFormatUtilsSuite* sStringFormatUtils = nullptr;
const PanelSuite* sPanel = nullptr;
const PanelFlyoutMenuSuite* sPanelFlyoutMenu = nullptr;
const TimerSuite* sTimer = nullptr;
const DocumentListSuite* sDocumentList = nullptr;
const ArtboardSuite* sArtboard = nullptr;
const LayerSuite* sLayer = nullptr;
const UserInterfaceThemeSuite* sUserInterfaceTheme = nullptr;
// PlayFlattenTransparency needs this pointer and six of its entries, and returns false when any of
// them is null.
const ActionManagerSuite* sActionManager = nullptr;
const DataFilterSuite* sDataFilter = nullptr;
const ImageOptimizationSuite* sImageOptimization = nullptr;
const PlacedSuite* sPlaced = nullptr;
const DictionarySuite* sDictionary = nullptr;
const EntrySuite* sEntry = nullptr;
const ArtStyleSuite* sArtStyle = nullptr;
const ArtStyleParserSuite* sArtStyleParser = nullptr;
const SymbolSuite* sSymbol = nullptr;
const LiveEffectSuite* sLiveEffect = nullptr;
const PatternSuite* sPattern = nullptr;
const BeautifulStrokesSuite* sBeautifulStrokes = nullptr;
const DocumentTextResourcesSuite* sDocumentTextResources = nullptr;
const CharStyleSuite* sCharStyle = nullptr;
const CharFeaturesSuite* sCharFeatures = nullptr;
const TextRangeSuite* sTextRange = nullptr;
const CsxsExtensionSuite* sCsxsExtension = nullptr;
