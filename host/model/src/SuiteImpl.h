#pragma once
// Internal: the suite tables this host implements, and helpers shared by their operations.

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/HostApp.h"
#include "sdk/Sdk.h"

namespace hostsim::impl {

// What the file writers (a data filter opened for writing, the PDF export action) answer when
// the file cannot be written.
inline constexpr HostErr kWriteFileErr = FourCharCode("WRT!");

// The current host; operations answer kCantHappenErr when there is none.
inline HostApp* Host() { return HostApp::Current(); }

std::string ToUtf8(const UnicodeString& s);
UnicodeString FromUtf8(const std::string& s);

// The live art of a handle with its document; false when the handle names no live art.
bool LookupArt(HostApp* host, ArtHandle handle, Document** doc, Art** art);

// The prologue of every suite operation: f(host), or kCantHappenErr when no host exists.
template <class F>
HostErr WithHost(F f)
{
    HostApp* h = Host();
    if (h == nullptr) return kCantHappenErr;
    return f(h);
}

// Then the object a handle names: f(host, object) for the object find(host) points to, or the
// error `missing` when it gives null.
template <class Find, class F>
HostErr WithObject(Find find, HostErr missing, F f)
{
    return WithHost([&](HostApp* h) -> HostErr {
        auto* object = find(h);
        if (object == nullptr) return missing;
        return f(h, *object);
    });
}

// f(host, record) for the record a handle names in one of the host's record lists;
// kBadParameterErr when none has it.
template <class R, class H, class F>
HostErr WithRecord(std::vector<R> HostApp::*list, H handle, F f)
{
    return WithObject([&](HostApp* h) { return FindRecord(h->*list, h->FromHandle(handle)); },
                      kBadParameterErr, f);
}

// f(host, document, art) for a live art; kBadArtErr for a disposed or foreign handle.
template <class F>
HostErr WithArt(ArtHandle handle, F f)
{
    return WithHost([&](HostApp* h) -> HostErr {
        Document* doc = nullptr;
        Art* art = nullptr;
        if (!LookupArt(h, handle, &doc, &art)) return kBadArtErr;
        return f(h, *doc, *art);
    });
}

// The same for a path art; kBadParameterErr for any other kind of art.
template <class F>
HostErr WithPath(ArtHandle handle, F f)
{
    return WithArt(handle, [&](HostApp* h, Document& d, Art& a) -> HostErr {
        if (a.kind != ArtKind::Path) return kBadParameterErr;
        return f(h, d, a);
    });
}

// The document of a view handle (null: the current view).
inline Document* ViewDocument(HostApp* h, DocumentViewHandle view)
{
    return view == nullptr ? h->CurrentDocument() : h->FindDocument(h->FromHandle(view));
}

// f(host, document) for the document of a view handle; without a view handle the current
// document, kNoDocumentErr when there is none.
template <class F>
HostErr WithView(DocumentViewHandle view, F f)
{
    return WithObject([&](HostApp* h) { return ViewDocument(h, view); },
                      view == nullptr ? kNoDocumentErr : kBadParameterErr, f);
}

// f(host, document) for an open or imported document; kBadParameterErr for any other handle.
template <class H, class F>
HostErr WithDocument(H document, F f)
{
    return WithObject([&](HostApp* h) { return h->FindDocument(h->FromHandle(document)); },
                      kBadParameterErr, f);
}

// The Get and Set operations of one flag of an art, for the suites' get/set pairs. Kind limits
// the flag to one kind of art (kAnyArt: every art); a layer's own group keeps its flags.
template <bool Art::*Flag, std::int16_t Kind = kAnyArt>
struct ArtFlag {
    static bool Fits(const Art& a)
    {
        return Kind == kAnyArt || static_cast<std::int16_t>(a.kind) == Kind;
    }

    static HostErr Get(ArtHandle art, bool* value)
    {
        return WithArt(art, [&](HostApp*, Document&, Art& a) {
            if (value == nullptr || !Fits(a)) return kBadParameterErr;
            *value = a.*Flag;
            return kNoErr;
        });
    }

    static HostErr Set(ArtHandle art, bool value)
    {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (!Fits(a) || a.parent == 0) return kBadParameterErr;
            h->Edit(d);
            a.*Flag = value;
            return kNoErr;
        });
    }
};

// Tables, by file: shell suites, document suites, art suites (the hit test in SuitesHitTest.cpp),
// style suites, text suites.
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
const PlacedSuite* PlacedTable();
const CsxsExtensionSuite* CsxsExtensionTable();
const FilePathSuite* FilePathTable();

// The user suite's folder and file dialogs (SuitesFilePath.cpp): each takes the next of the
// host's dialogAnswers, or is cancelled when there is none, and logs its title.
HostErr AnswerDirectoryDialog(const UnicodeString& title, FilePath* path);
HostErr AnswerFileDialog(const UnicodeString& title, const std::vector<std::string>* fileTypes,
                         FilePath* path);
// The actions on documents (DocumentActions.cpp): "adobe_commandManager" (fit the artboard to
// the art), "adobe_exportDocument" (PDF) and "adobe_closeDocument", played on the current
// document with the values of the record's block.
bool IsDocumentAction(const std::string& event);
HostErr PlayDocumentAction(HostApp* h, const ActionRecord& action);
// Draws and writes art as files (SuitesExport.cpp).
const DataFilterSuite* DataFilterTable();
const ImageOptimizationSuite* ImageOptimizationTable();
// SuitesPanelBridge.cpp
const ContextSuite* ContextTable();
const StringFormatUtilsSuite* StringFormatUtilsTable();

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
const HitTestSuite* HitTestTable();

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
