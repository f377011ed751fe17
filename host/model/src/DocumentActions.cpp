// The host actions on documents that the export of the selection plays: fitting the artboard to
// the art, exporting the document as a one-page PDF (cairo's PDF surface) and closing it without
// saving.

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <string>

#include "ArtRaster.h"
#include "SuiteImpl.h"
#include "platform/Files.h"

namespace hostsim::impl {

namespace {

// The event names that IsDocumentAction recognises and PlayDocumentAction dispatches on.
constexpr const char* kFitAction = "adobe_commandManager";
constexpr const char* kExportAction = "adobe_exportDocument";
constexpr const char* kCloseAction = "adobe_closeDocument";

// The first value with the key, or null when the action has none.
const ActionValue* Find(const ActionRecord& action, const char* key)
{
    for (const ActionValue& v : action.values) {
        if (v.key == key) return &v;
    }
    return nullptr;
}

bool TextIs(const ActionRecord& action, const char* key, const char* text)
{
    const ActionValue* v = Find(action, key);
    return v != nullptr && v->kind == ActionValue::Kind::Text && v->text == text;
}

// The visible bounds of every art of the document's shown layers (whole strokes, arrowheads);
// false when nothing has bounds.
bool ArtworkBounds(HostApp* h, const Document& doc, ArtworkRect* bounds)
{
    bool any = false;
    // Hidden layers and layers without a root art are skipped. Each top-level art's bounds are
    // merged, with y up, so top takes the maximum.
    for (const Layer& layer : doc.layers) {
        const Art* root = doc.FindArt(layer.root);
        if (root == nullptr || !layer.visible) continue;
        for (ObjectId id : root->children) {
            const Art* art = doc.FindArt(id);
            ArtworkRect b;
            if (art == nullptr || !VisibleBounds(*h, doc, *art, &b)) continue;
            if (!any) {
                *bounds = b;
                any = true;
                continue;
            }
            bounds->left = std::min(bounds->left, b.left);
            bounds->right = std::max(bounds->right, b.right);
            bounds->top = std::max(bounds->top, b.top);
            bounds->bottom = std::min(bounds->bottom, b.bottom);
        }
    }
    return any;
}

HostErr FitArtboard(HostApp* h, Document& doc, const ActionRecord& action)
{
    if (!TextIs(action, "itnm", "Fit Artboard to artwork bounds")) return kBadParameterErr;
    ArtworkRect bounds;
    // A union with zero width or height is refused as well, for example that of a single unstroked
    // horizontal line.
    if (!ArtworkBounds(h, doc, &bounds) || bounds.right <= bounds.left ||
        bounds.top <= bounds.bottom) {
        return kBadParameterErr;
    }
    // Called before the first change, since a document has to be recorded in the undo journal
    // before it changes.
    h->Edit(doc);
    // A document without an artboard gets one; only the first artboard is ever set.
    if (doc.artboards.empty()) doc.artboards.emplace_back();
    doc.artboards[0] = bounds;
    return kNoErr;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    // Cairo's stream callback: each chunk of PDF output is appended to the string, and success is
    // always reported.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The first artboard of the document as a one-page PDF of its size in points.
HostErr ExportPdf(const HostApp& h, const Document& doc, const ActionRecord& action)
{
    const ActionValue* name = Find(action, "name");
    if (!TextIs(action, "frmt", "PDF File Format") || name == nullptr ||
        name->kind != ActionValue::Kind::Text || doc.artboards.empty()) {
        return kBadParameterErr;
    }
    const ArtworkRect& board = doc.artboards[0];
    // Artwork y runs up, so the height is top minus bottom.
    const double width = board.right - board.left, height = board.top - board.bottom;
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        return kBadParameterErr;
    std::string bytes;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t flip;
    // Flips y and moves the artboard's top-left corner to the page origin. Example: with left 10
    // and top 100, the point (10, 100) maps to (0, 0) and (10, 90) to (0, 10).
    cairo_matrix_init(&flip, 1, 0, 0, -1, -board.left, board.top);
    cairo_transform(cr, &flip);
    for (const Layer& layer : doc.layers) {
        const Art* root = doc.FindArt(layer.root);
        if (layer.visible && root != nullptr) DrawArtTree(cr, h, doc, *root);
    }
    cairo_destroy(cr);
    // Finishing flushes the whole PDF into bytes before the status is checked, so a file is only
    // written once the whole document has been produced.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) return kCantHappenErr;
    return platform::WriteWholeFile(name->text, bytes) ? kNoErr : kWriteFileErr;
}

}  // namespace

bool IsDocumentAction(const std::string& event)
{
    return event == kFitAction || event == kExportAction || event == kCloseAction;
}

HostErr PlayDocumentAction(HostApp* h, const ActionRecord& action)
{
    Document* doc = h->CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    if (action.event == kFitAction) return FitArtboard(h, *doc, action);
    if (action.event == kExportAction) return ExportPdf(*h, *doc, action);
    // Closing without saving is all this host does; a request to save is refused.
    const ActionValue* save = Find(action, "save");
    // Only an explicit true for save is refused; a missing or false value closes the document.
    if (save != nullptr && save->kind == ActionValue::Kind::Boolean && save->boolean)
        return kBadParameterErr;
    return h->CloseDocument(doc->id) ? kNoErr : kCantHappenErr;
}

}  // namespace hostsim::impl
