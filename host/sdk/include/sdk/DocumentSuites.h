#pragma once
// Suites of documents, views, artboards and layers.

#include "sdk/HostTypes.h"
#include "sdk/ShellSuites.h"
#include "sdk/TextSuites.h"

struct DocumentSuite {
    static constexpr const char* kName = "AI Document Suite";
    static constexpr int32_t kVersion = 20;
    // The current document; kNoDocumentErr without one.
    HostErr (*GetDocument)(DocumentHandle* document);
    // The current document's text resources.
    HostErr (*GetDocumentTextResources)(TextResourcesRef* resources);
    // The current document's name (as the host shows it) and the file it was saved to (empty
    // for a document never saved).
    HostErr (*GetDocumentName)(UnicodeString* name);
    HostErr (*GetDocumentFileSpecification)(FilePath* file);
    // Redraws the current document's windows.
    HostErr (*RedrawDocument)();
};

struct DocumentListSuite {
    static constexpr const char* kName = "AI Document List Suite";
    static constexpr int32_t kVersion = 11;
    HostErr (*Count)(int32_t* count);
    HostErr (*GetNthDocument)(int32_t index, DocumentHandle* document);
    // A new document (an empty title: the host's next untitled name; preset null: the host's
    // default document) that becomes the current one.
    HostErr (*New)(const UnicodeString& title, const void* preset, int32_t dialogStatus,
                   DocumentHandle* document);
    // Makes the open document the current one.
    HostErr (*Activate)(DocumentHandle document, bool bringToFront);
};

struct DocumentViewSuite {
    static constexpr const char* kName = "AI Document View Suite";
    static constexpr int32_t kVersion = 15;
    HostErr (*GetDocumentViewBounds)(DocumentViewHandle view, ArtworkRect* bounds);
    HostErr (*GetDocumentViewCenter)(DocumentViewHandle view, ArtworkPoint* center);
    HostErr (*SetDocumentViewCenter)(DocumentViewHandle view, const ArtworkPoint* center);
    HostErr (*GetDocumentViewZoom)(DocumentViewHandle view, double* zoom);
    HostErr (*SetDocumentViewZoom)(DocumentViewHandle view, double zoom);
    HostErr (*ArtworkPointToViewPoint)(DocumentViewHandle view, const ArtworkPoint* artwork,
                                       ViewPoint* view_);
    HostErr (*ViewPointToArtworkPoint)(DocumentViewHandle view, const ViewPoint* view_,
                                       ArtworkPoint* artwork);
};

struct ArtboardSuite {
    static constexpr const char* kName = "AI Artboard Suite";
    static constexpr int32_t kVersion = 6;
    HostErr (*GetCount)(int32_t* count);
    HostErr (*GetArtboardRect)(int32_t index, ArtworkRect* rect);
};

struct LayerSuite {
    static constexpr const char* kName = "AI Layer Suite";
    static constexpr int32_t kVersion = 13;
    HostErr (*GetCurrentLayer)(LayerHandle* layer);
    HostErr (*GetLayerEditable)(LayerHandle layer, bool* editable);
    HostErr (*GetLayerVisible)(LayerHandle layer, bool* visible);
    HostErr (*CountLayers)(int32_t* count);
    HostErr (*GetNthLayer)(int32_t index, LayerHandle* layer);
    HostErr (*GetFirstArtOfLayer)(LayerHandle layer, ArtHandle* group);
};
