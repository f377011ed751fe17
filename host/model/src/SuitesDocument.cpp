// The document suites: documents, the document list, the view, artboards and layers.

#include <cmath>

#include "ArtTree.h"
#include "HostLog.h"
#include "SuiteImpl.h"

namespace hostsim::impl {

namespace {

// Finds a layer by handle in every open document, not only the current one, taking the first match
// in Documents() order; null when none holds it.
const Layer* LayerOf(HostApp* h, LayerHandle layer)
{
    const ObjectId id = h->FromHandle(layer);
    for (const Document& d : h->Documents()) {
        if (const Layer* l = d.FindLayer(id)) return l;
    }
    return nullptr;
}

// f(host, layer) for the layer of a handle; kBadParameterErr when it names no layer.
template <class F>
HostErr WithLayer(LayerHandle layer, F f)
{
    return WithObject([&](HostApp* h) { return LayerOf(h, layer); }, kBadParameterErr, f);
}

const DocumentSuite kDocument = {
    .GetDocument = [](DocumentHandle* document) -> HostErr {
        return WithHost([&](HostApp* h) {
            // A null out pointer is an error; otherwise the handle is always written, null
            // together with kNoDocumentErr when no document is current.
            if (document == nullptr) return kBadParameterErr;
            const Document* d = h->CurrentDocument();
            *document = d != nullptr ? h->ToHandle<DocumentHandle>(d->id) : nullptr;
            return d != nullptr ? kNoErr : kNoDocumentErr;
        });
    },
    .GetDocumentTextResources = [](TextResourcesRef* resources) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (resources == nullptr) return kBadParameterErr;
            const Document* d = h->CurrentDocument();
            *resources = d != nullptr ? h->ToHandle<TextResourcesRef>(d->id) : nullptr;
            return d != nullptr ? kNoErr : kNoDocumentErr;
        });
    },
    .GetDocumentName = [](UnicodeString* name) -> HostErr {
        // These calls pass a null view to WithView and work on the Document it yields, reading the
        // name and file straight from its record.
        return WithView(nullptr, [&](HostApp*, Document& d) {
            if (name == nullptr) return kBadParameterErr;
            *name = FromUtf8(d.name);
            return kNoErr;
        });
    },
    .GetDocumentFileSpecification = [](FilePath* file) -> HostErr {
        return WithView(nullptr, [&](HostApp*, Document& d) {
            if (file == nullptr) return kBadParameterErr;
            *file = FilePath{d.filePath, false};
            return kNoErr;
        });
    },
    .RedrawDocument = []() -> HostErr {
        return WithView(nullptr, [&](HostApp* h, Document& d) {
            // Nothing is drawn: the host only counts the redraw and logs the call.
            ++h->redraws;
            LogCall(*h, "RedrawDocument", {{"document", d.name}}, kNoErr);
            return kNoErr;
        });
    },
};

const DocumentListSuite kDocumentList = {
    .Count = [](std::int32_t* count) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (count == nullptr) return kBadParameterErr;
            *count = static_cast<std::int32_t>(h->Documents().size());
            return kNoErr;
        });
    },
    .GetNthDocument = [](std::int32_t index, DocumentHandle* document) -> HostErr {
        return WithHost([&](HostApp* h) {
            // index must be within 0 to Count - 1.
            if (document == nullptr || index < 0 ||
                static_cast<std::size_t>(index) >= h->Documents().size()) {
                return kBadParameterErr;
            }
            const auto i = static_cast<std::size_t>(index);
            *document = h->ToHandle<DocumentHandle>(h->Documents()[i].id);
            return kNoErr;
        });
    },
    .New = [](const UnicodeString& title, const void* preset, std::int32_t,
              DocumentHandle* document) -> HostErr {
        return WithHost([&](HostApp* h) {
            // A preset is rejected.
            if (document == nullptr || preset != nullptr) return kBadParameterErr;
            // The host's default document: a US Letter page.
            const ObjectId id = h->NewDocument(612, 792, ToUtf8(title));
            *document = h->ToHandle<DocumentHandle>(id);
            // The logged name is read back from the current document after NewDocument returns.
            LogCall(*h, "NewDocument", {{"name", h->CurrentDocument()->name}}, kNoErr);
            return kNoErr;
        });
    },
    .Activate = [](DocumentHandle document, bool) -> HostErr {
        return WithHost([&](HostApp* h) {
            const HostErr result =
                h->ActivateDocument(h->FromHandle(document)) ? kNoErr : kBadParameterErr;
            // Logs the name of the now current document on success and an empty name on failure.
            LogCall(*h, "ActivateDocument",
                    {{"document", result == kNoErr ? h->CurrentDocument()->name : ""}}, result);
            return result;
        });
    },
};

const DocumentViewSuite kView = {
    .GetDocumentViewBounds = [](DocumentViewHandle view, ArtworkRect* bounds) -> HostErr {
        return WithView(view, [&](HostApp*, Document& d) {
            if (bounds == nullptr) return kBadParameterErr;
            *bounds = ViewBounds(d.view);
            return kNoErr;
        });
    },
    .GetDocumentViewCenter = [](DocumentViewHandle view, ArtworkPoint* center) -> HostErr {
        return WithView(view, [&](HostApp*, Document& d) {
            if (center == nullptr) return kBadParameterErr;
            *center = {d.view.centerX, d.view.centerY};
            return kNoErr;
        });
    },
    .SetDocumentViewCenter = [](DocumentViewHandle view, const ArtworkPoint* center) -> HostErr {
        return WithView(view, [&](HostApp*, Document& d) {
            // Non-finite coordinates are rejected; view changes are written straight into d.view,
            // without Edit.
            if (center == nullptr || !std::isfinite(center->x) || !std::isfinite(center->y))
                return kBadParameterErr;
            d.view.centerX = center->x;
            d.view.centerY = center->y;
            return kNoErr;
        });
    },
    .GetDocumentViewZoom = [](DocumentViewHandle view, double* zoom) -> HostErr {
        return WithView(view, [&](HostApp*, Document& d) {
            if (zoom == nullptr) return kBadParameterErr;
            *zoom = d.view.zoom;
            return kNoErr;
        });
    },
    .SetDocumentViewZoom = [](DocumentViewHandle view, double zoom) -> HostErr {
        return WithView(view, [&](HostApp*, Document& d) {
            // Zoom must be finite and above 0, so 0, -1 and infinity are all rejected.
            if (!std::isfinite(zoom) || zoom <= 0.0) return kBadParameterErr;
            d.view.zoom = zoom;
            return kNoErr;
        });
    },
    .ArtworkPointToViewPoint = [](DocumentViewHandle view, const ArtworkPoint* artwork,
                                  ViewPoint* out) -> HostErr {
        return WithView(view, [&](HostApp*, Document& d) {
            if (artwork == nullptr || out == nullptr) return kBadParameterErr;
            *out = ArtworkToView(d.view, *artwork);
            return kNoErr;
        });
    },
    .ViewPointToArtworkPoint = [](DocumentViewHandle view, const ViewPoint* in,
                                  ArtworkPoint* artwork) -> HostErr {
        return WithView(view, [&](HostApp*, Document& d) {
            if (artwork == nullptr || in == nullptr) return kBadParameterErr;
            *artwork = ViewToArtwork(d.view, *in);
            return kNoErr;
        });
    },
};

const ArtboardSuite kArtboard = {
    .GetCount = [](std::int32_t* count) -> HostErr {
        return WithView(nullptr, [&](HostApp*, Document& d) {
            if (count == nullptr) return kBadParameterErr;
            *count = static_cast<std::int32_t>(d.artboards.size());
            return kNoErr;
        });
    },
    .GetArtboardRect = [](std::int32_t index, ArtworkRect* rect) -> HostErr {
        return WithView(nullptr, [&](HostApp*, Document& d) {
            // index must be within 0 to count - 1; the rect is copied as stored.
            if (rect == nullptr || index < 0 ||
                static_cast<std::size_t>(index) >= d.artboards.size()) {
                return kBadParameterErr;
            }
            *rect = d.artboards[static_cast<std::size_t>(index)];
            return kNoErr;
        });
    },
};

const LayerSuite kLayer = {
    .GetCurrentLayer = [](LayerHandle* layer) -> HostErr {
        return WithView(nullptr, [&](HostApp* h, Document& d) {
            // An empty layer list is an error; d.currentLayer is used as an index into layers as
            // it stands, so it must be in range.
            if (layer == nullptr || d.layers.empty()) return kBadParameterErr;
            *layer = h->ToHandle<LayerHandle>(d.layers[d.currentLayer].id);
            return kNoErr;
        });
    },
    .GetLayerEditable = [](LayerHandle layer, bool* editable) -> HostErr {
        // Works on a layer of any open document, through LayerOf.
        return WithLayer(layer, [&](HostApp*, const Layer& l) {
            if (editable == nullptr) return kBadParameterErr;
            *editable = l.editable;
            return kNoErr;
        });
    },
    .GetLayerVisible = [](LayerHandle layer, bool* visible) -> HostErr {
        return WithLayer(layer, [&](HostApp*, const Layer& l) {
            if (visible == nullptr) return kBadParameterErr;
            *visible = l.visible;
            return kNoErr;
        });
    },
    .CountLayers = [](std::int32_t* count) -> HostErr {
        return WithView(nullptr, [&](HostApp*, Document& d) {
            if (count == nullptr) return kBadParameterErr;
            *count = static_cast<std::int32_t>(d.layers.size());
            return kNoErr;
        });
    },
    .GetNthLayer = [](std::int32_t index, LayerHandle* layer) -> HostErr {
        return WithView(nullptr, [&](HostApp* h, Document& d) {
            if (layer == nullptr || index < 0 ||
                static_cast<std::size_t>(index) >= d.layers.size()) {
                return kBadParameterErr;
            }
            *layer = h->ToHandle<LayerHandle>(d.layers[static_cast<std::size_t>(index)].id);
            return kNoErr;
        });
    },
    .GetFirstArtOfLayer = [](LayerHandle layer, ArtHandle* group) -> HostErr {
        return WithLayer(layer, [&](HostApp* h, const Layer& l) {
            // Returns the layer's root group itself, not the first art inside it.
            if (group == nullptr) return kBadParameterErr;
            *group = h->ToHandle<ArtHandle>(l.root);
            return kNoErr;
        });
    },
};

}  // namespace

// Each accessor returns the address of a constant table defined in this file.
const DocumentSuite* DocumentTable() { return &kDocument; }
const DocumentListSuite* DocumentListTable() { return &kDocumentList; }
const DocumentViewSuite* DocumentViewTable() { return &kView; }
const ArtboardSuite* ArtboardTable() { return &kArtboard; }
const LayerSuite* LayerTable() { return &kLayer; }

}  // namespace hostsim::impl
