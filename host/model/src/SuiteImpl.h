#pragma once
// Internal: the suite tables this host implements, and helpers shared by their operations.

#include <string>

#include "hostsim/HostApp.h"
#include "sdk/Sdk.h"

namespace hostsim::impl {

// The current host; operations answer kCantHappenErr when there is none.
inline HostApp* Host() { return HostApp::Current(); }

std::string ToUtf8(const UnicodeString& s);
UnicodeString FromUtf8(const std::string& s);

// The live art of a handle with its document; false when the handle names no live art.
bool LookupArt(HostApp* host, ArtHandle handle, Document** doc, Art** art);

// Tables, by file: shell suites, document suites, art suites, style suites, text suites.
const AccessSuite* AccessTable();
const PluginSuite* PluginTable();
const NotifierSuite* NotifierTable();
const UserSuite* UserTable();
const FoldersSuite* FoldersTable();
const UnicodeStringSuite* UnicodeStringTable();
const MenuSuite* MenuTable();
const ToolSuite* ToolTable();
const AnnotatorSuite* AnnotatorTable();
const AnnotatorDrawerSuite* AnnotatorDrawerTable();
const UndoSuite* UndoTable();
const PanelSuite* PanelTable();
const PanelFlyoutMenuSuite* PanelFlyoutMenuTable();
const TimerSuite* TimerTable();
const UserInterfaceThemeSuite* ThemeTable();
const ActionManagerSuite* ActionManagerTable();
const CsxsExtensionSuite* CsxsExtensionTable();

const DocumentSuite* DocumentTable();
const DocumentListSuite* DocumentListTable();
const DocumentViewSuite* DocumentViewTable();
const ArtboardSuite* ArtboardTable();
const LayerSuite* LayerTable();

const ArtSuite* ArtTable();
const PathSuite* PathTable();
const PathStyleSuite* PathStyleTable();
const GroupSuite* GroupTable();
const MatchingArtSuite* MatchingArtTable();
const TransformArtSuite* TransformArtTable();

const ArtStyleSuite* ArtStyleTable();
const ArtStyleParserSuite* ArtStyleParserTable();
const DictionarySuite* DictionaryTable();
const EntrySuite* EntryTable();
const LiveEffectSuite* LiveEffectTable();
const BeautifulStrokesSuite* BeautifulStrokesTable();
const SymbolSuite* SymbolTable();
const PatternSuite* PatternTable();

const TextFrameSuite* TextFrameTable();
const FontSuite* FontTable();
const DocumentTextResourcesSuite* DocumentTextResourcesTable();
const CharStyleSuite* CharStyleTable();
const CharFeaturesSuite* CharFeaturesTable();
const TextRangeSuite* TextRangeTable();
const AteTextPaintSuite* AteTextPaintTable();

}  // namespace hostsim::impl
