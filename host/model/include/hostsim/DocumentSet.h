#pragma once
// The host's documents: the open ones (one of them current), the source documents that symbol
// libraries are imported into, and the undo journal of their changes. The set-up calls build
// documents for tests and scenarios; the look-up calls find documents and art by id or handle.

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/Handles.h"
#include "hostsim/Model.h"
#include "hostsim/UndoJournal.h"
#include "sdk/Sdk.h"

namespace hostsim {

// Default host paint: a 1 pt black stroke (gray 1.0), no fill.
PathStyle DefaultPathStyle();
// A style with only a stroke of the colour and width.
PathStyle StrokeStyleOf(const Color& color, double width);
PathStyle BlackStroke(double width);
Color ProcessColor(double c, double m, double y, double k);
Color GrayColor(double gray);  // 1 = black
Color ThreeColor(double red, double green, double blue);

class DocumentSet {
public:
    // Ids and handles come from the host's handle space.
    explicit DocumentSet(HandleSpace& handles) : handles_(handles) {}

    // ---- Set-up
    // A new document of the size with one artboard (0, height, width, 0), one layer "Layer 1"
    // and the view centred on the artboard at zoom 1; it becomes the current document.
    ObjectId NewDocument(double width, double height, const std::string& name = "");
    // Makes the open document current; false for any other id.
    bool ActivateDocument(ObjectId id);
    // Closes the open document without saving; the document opened last before it among those
    // left becomes current when it was the current one. False for any other id.
    bool CloseDocument(ObjectId id);
    // Sets the current document's view (kNoDocumentErr / kBadParameterErr on bad input).
    HostErr SetView(double centerX, double centerY, double zoom);
    HostErr SetViewSize(std::int32_t width, std::int32_t height);
    // Adds a layer above the others to the current document; it becomes the current layer.
    ObjectId AddLayer(const std::string& name, bool editable = true, bool visible = true);
    // Adds a new art (its kind and content; the id is given here) to the current document at the
    // paint order and target (null: the paint order alone places it) and gives its handle.
    // kNoDocumentErr without a document, kBadArtErr for a target that is no art of it, the
    // placement's kBadParameterErr, kLockedErr on a locked layer when lockedRefuses.
    HostErr AddNewArt(Art art, std::int16_t paintOrder, ArtHandle target, bool lockedRefuses,
                      ArtHandle* handle);
    // Adds a path art above all art of the current layer; null without a document.
    ArtHandle AddPath(const std::vector<PathSegment>& segments, bool closed, const PathStyle& style,
                      bool selected);
    ArtHandle AddStraightPath(const std::vector<ArtworkPoint>& points, bool closed,
                              const PathStyle& style, bool selected);
    // Adds horizontal point text above all art of the current layer, with the host's default
    // paint (a fill of gray 1.0) and no character style; null without a document.
    ArtHandle AddPointText(const ArtworkPoint& anchor, const std::u16string& text);
    // Puts the arts of the ids, in this order, into a new group or compound path (kind) that
    // takes the place of the first of them; the paths of a compound path take the first one's
    // paint. Gives the new art's id, or 0 with a message and nothing changed when an id is no
    // art of the current document below a layer, is given twice or lies inside another given
    // art, or (for a compound path) is no path.
    ObjectId Combine(ArtKind kind, const std::vector<ObjectId>& ids, std::string* error);
    // Selection of the current document: none; every top-level art that is not locked or hidden
    // on the layers that are neither locked nor hidden (the host's Select All); or the arts of
    // the ids.
    void SelectNone();
    void SelectAll();
    bool SelectById(ObjectId id);
    // Adds a symbol to the current document; returns its id (0 without a document).
    ObjectId AddSymbol(const std::u16string& name, std::vector<SymbolShape> shapes,
                       bool listed = true);
    // Imports a symbol library file (Windows path) as a source document; 0 with a message when
    // it cannot be read.
    ObjectId ImportSymbolLibrary(const std::string& windowsPath, std::string* error);

    // ---- Look-up
    // Inline, as FindDocument: every view conversion of the suites asks for it.
    Document* CurrentDocument() { return FindDocument(currentDocument_); }
    const Document* CurrentDocument() const { return FindDocument(currentDocument_); }
    const std::vector<Document>& Documents() const { return documents_; }
    const std::vector<Document>& SourceDocuments() const { return sources_; }
    // An open or source document; null for any other id.
    Document* FindDocument(ObjectId id)
    {
        if (id == 0) return nullptr;
        for (std::vector<Document>* list : {&documents_, &sources_}) {
            for (Document& d : *list) {
                if (d.id == id) return &d;
            }
        }
        return nullptr;
    }
    const Document* FindDocument(ObjectId id) const
    {
        return const_cast<DocumentSet*>(this)->FindDocument(id);
    }
    // The art of a handle or an id, in any open document; null when it is disposed or foreign.
    Art* FindArt(ArtHandle art);
    const Art* FindArt(ObjectId id) const;
    // The open document holding the art; null when none does. With `art`, the art as well.
    Document* DocumentOfArt(ObjectId id, Art** art = nullptr);
    ArtHandle HandleOfArt(ObjectId id) const { return handles_.ToHandle<ArtHandle>(id); }
    ObjectId IdOfArt(ArtHandle art) const { return handles_.FromHandle(art); }
    // A symbol of an open or source document; null for any other id.
    const Symbol* FindSymbol(ObjectId id) const;
    // Bounds of an art (paths: every control point; containers: their children; text: a box
    // estimated from the font size). false when the art has nothing to bound.
    bool ArtBounds(const Document& doc, const Art& art, ArtworkRect* bounds) const;
    // Arts of the current document matching type and attributes, in document order.
    std::vector<ObjectId> MatchingArts(const MatchingArtSpec* specs, int count) const;

    // ---- Undo
    // Opens a new undo context (the host opens one for every message it sends).
    void OpenUndoContext() { journal_.Open(); }
    // Puts every document changed in the current context back as it was at the context's start.
    void UndoChanges();
    // The document, recorded in the journal before its first change in this context.
    Document& Edit(Document& doc);
    int ChangesInContext() const { return journal_.Changes(); }
    UndoJournal& Journal() { return journal_; }
    const UndoJournal& Journal() const { return journal_; }

private:
    Layer NewLayer(Document& doc, const std::string& name, bool editable, bool visible);

    HandleSpace& handles_;
    UndoJournal journal_;
    std::vector<Document> documents_;
    std::vector<Document> sources_;
    ObjectId currentDocument_ = 0;
    ObjectId nextLayerRoot_ = ObjectId{1} << 32;
};

}  // namespace hostsim
