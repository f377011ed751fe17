#pragma once
// The plug-in's process-wide pointers to the host suites. The suite loader fills them at start-up
// and clears them when the suites are released; a pointer is null while its suite is not held.
// The suite tables (shell/SuiteTables.h) name each pointer's address; suites that nothing calls
// yet are held in untyped pointers there.

#include "sdk/Sdk.h"

extern const BasicSuite* sBasic;

extern const AccessSuite* sAccess;
extern const NotifierSuite* sNotifier;
extern const ContextSuite* sContext;
extern const UserSuite* sUser;
extern const FoldersSuite* sFolders;
extern const FilePathSuite* sFilePath;
extern const PluginSuite* sPlugin;
extern const MenuSuite* sMenu;
extern const UnicodeStringSuite* sUnicodeString;
extern const MatchingArtSuite* sMatchingArt;
extern const ArtSuite* sArt;
extern const PathSuite* sPath;
extern const DocumentViewSuite* sDocumentView;
extern const PathStyleSuite* sPathStyle;
extern const TextFrameSuite* sTextFrame;
extern const DocumentSuite* sDocument;
extern const FontSuite* sFont;
extern const GroupSuite* sGroup;
extern const ToolSuite* sTool;
extern const AteTextPaintSuite* sAteTextPaint;
extern const AnnotatorSuite* sAnnotator;
extern const AnnotatorDrawerSuite* sAnnotatorDrawer;
extern const TransformArtSuite* sTransformArt;
extern const HitTestSuite* sHitTest;
extern const UndoSuite* sUndo;
extern const StringFormatUtilsSuite* sStringFormatUtils;
extern const PanelSuite* sPanel;
extern const PanelFlyoutMenuSuite* sPanelFlyoutMenu;
extern const TimerSuite* sTimer;
extern const DocumentListSuite* sDocumentList;
extern const ArtboardSuite* sArtboard;
extern const LayerSuite* sLayer;
extern const UserInterfaceThemeSuite* sUserInterfaceTheme;
extern const ActionManagerSuite* sActionManager;
extern const DataFilterSuite* sDataFilter;
extern const ImageOptimizationSuite* sImageOptimization;
extern const PlacedSuite* sPlaced;
extern const DictionarySuite* sDictionary;
extern const EntrySuite* sEntry;
extern const ArtStyleSuite* sArtStyle;
extern const ArtStyleParserSuite* sArtStyleParser;
extern const SymbolSuite* sSymbol;
extern const LiveEffectSuite* sLiveEffect;
extern const PatternSuite* sPattern;
extern const BeautifulStrokesSuite* sBeautifulStrokes;
extern const DocumentTextResourcesSuite* sDocumentTextResources;
extern const CharStyleSuite* sCharStyle;
extern const CharFeaturesSuite* sCharFeatures;
extern const TextRangeSuite* sTextRange;
extern const CsxsExtensionSuite* sCsxsExtension;
