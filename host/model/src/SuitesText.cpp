// The text suites: point text, installed fonts, document character styles, character features,
// text ranges and text paints.

#include <cmath>
#include <cstring>
#include <string_view>

#include "ArtTree.h"
#include "SuiteImpl.h"

namespace hostsim::impl {

namespace {

// Searches every open document's character styles for the id and reports the owning document
// through docOut. Id 0 returns nullptr at once, so a null handle never matches a style. docOut is
// written only when a style is found.
CharStyleDef* FindCharStyleById(HostApp* h, ObjectId id, Document** docOut)
{
    if (id == 0) return nullptr;
    for (const Document& cd : h->Documents()) {
        Document* d = h->FindDocument(cd.id);
        for (CharStyleDef& s : d->charStyles) {
            if (s.id == id) {
                *docOut = d;
                return &s;
            }
        }
    }
    return nullptr;
}

// f(host, document, style) for a character style of an open document; kBadParameterErr for any
// other handle.
template <class F>
HostErr WithCharStyle(CharStyleRef style, F f)
{
    // FromHandle turns the style handle back into an id. Both "not found" and id 0 give
    // kBadParameterErr, so f only ever sees a style together with the document that holds it.
    return WithHost([&](HostApp* h) -> HostErr {
        Document* doc = nullptr;
        CharStyleDef* s = FindCharStyleById(h, h->FromHandle(style), &doc);
        if (s == nullptr) return kBadParameterErr;
        return f(h, *doc, *s);
    });
}

// Overlays one feature set onto another: each field of from that tests as set replaces the one in
// into, and any other field keeps into's value. ReplaceOrAddFeatures uses this, so applying a
// features object changes only what that object set.
void Merge(CharFeaturesData& into, const CharFeaturesData& from)
{
    if (from.font) into.font = from.font;
    if (from.size) into.size = from.size;
    if (from.fillColor) into.fillColor = from.fillColor;
    if (from.strokeColor) into.strokeColor = from.strokeColor;
    if (from.fill) into.fill = from.fill;
    if (from.stroke) into.stroke = from.stroke;
    if (from.fauxBold) into.fauxBold = from.fauxBold;
    if (from.fauxItalic) into.fauxItalic = from.fauxItalic;
}

// f(host, document, text art, range) for a text range of a live text art;
// kBadParameterErr for any other handle.
template <class F>
HostErr WithTextRange(TextRangeRef range, F f)
{
    return WithHost([&](HostApp* h) -> HostErr {
        // The range handle is resolved through the host's text range table; an unknown handle
        // fails before any art is looked up.
        const TextRangeData* r = h->textRanges.Find(h->FromHandle(range));
        if (r == nullptr) return kBadParameterErr;
        // f gets a copy of the range data, not a pointer into the table. That keeps it stable
        // while f interns more ranges, as GetSingleCharacterRanges does.
        const TextRangeData data = *r;
        Document* doc = nullptr;
        Art* art = nullptr;
        // The art named by the range must still resolve and still be text. A range whose art was
        // removed, or now refers to non-text art, is rejected.
        if (!LookupArt(h, h->ToHandle<ArtHandle>(data.art), &doc, &art) ||
            art->kind != ArtKind::Text) {
            return kBadParameterErr;
        }
        return f(h, *doc, *art, data);
    });
}

// A new paint of the colour.
ApplicationPaintRef NewPaint(HostApp* h, const Color& color)
{
    // Every call makes a fresh paint id, even for an equal colour, so two calls never return the
    // same handle.
    const ObjectId id = h->NewObjectId();
    h->paints[id] = color;
    return h->ToHandle<ApplicationPaintRef>(id);
}

const TextFrameSuite kTextFrame = {
    .NewPointText = [](std::int16_t paintOrder, ArtHandle target, std::int16_t orientation,
                       ArtworkPoint anchor, ArtHandle* art) -> HostErr {
        return WithHost([&](HostApp* h) {
            // The output is cleared before the other checks, so a caller gets null whenever
            // creation fails after this point.
            if (art == nullptr) return kBadParameterErr;
            *art = nullptr;
            // Only horizontal text with a finite anchor is accepted. NaN or infinite coordinates
            // would otherwise reach the matrix and the outline geometry.
            if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) ||
                orientation != kHorizontalTextOrientation) {
                return kBadParameterErr;
            }
            Art a;
            a.kind = ArtKind::Text;
            a.anchor = anchor;
            // The translation of the matrix starts at the anchor, so the new frame's transform
            // places it at the point given.
            a.matrix.tx = anchor.x;
            a.matrix.ty = anchor.y;
            // New point text gets a filled gray style with gray set to 1.0 unless the caller
            // changes it later.
            a.style.fillPaint = true;
            a.style.fill.color.kind = kGrayColor;
            a.style.fill.color.gray = 1.0;
            return h->AddNewArt(std::move(a), paintOrder, target, false, art);
        });
    },
    .GetTextRange = [](ArtHandle art, TextRangeRef* range) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document&, Art& a) {
            if (range == nullptr || a.kind != ArtKind::Text) return kBadParameterErr;
            *range = h->ToHandle<TextRangeRef>(h->textRanges.Intern(*h, {a.id}));
            return kNoErr;
        });
    },
    .CreateOutline = [](ArtHandle art, ArtHandle* outlineGroup) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            // A text art with no parent is rejected, because the outline group is placed above the
            // text inside the same parent.
            if (outlineGroup == nullptr || a.kind != ArtKind::Text || a.parent == 0)
                return kBadParameterErr;
            Document* doc = &d;
            // The loop reads only this copy of the text art, not a, while new art is being added
            // to the document.
            const Art text = a;
            const double size = TextSize(*doc, text);
            ObjectId parent = 0;
            std::size_t index = 0;
            // Placement is resolved before Edit and before any art is created, so a placement
            // error leaves the document untouched.
            if (HostErr e = ResolvePlacement(*doc, 0, ArtKind::Group, kPlaceAbove, text.id, &parent,
                                             &index))
                return e;
            h->Edit(*doc);
            Art group;
            group.id = h->NewArtId();
            group.kind = ArtKind::Group;
            const ObjectId gid = group.id;
            doc->AddArt(std::move(group));
            AttachArt(*doc, gid, parent, index);
            // One child per character that is not a blank, in the character's fill: a letter
            // box, and for a letter with a counter a compound path of a smaller inner box and
            // then the letter box.
            Color fill;
            // Appends a closed four-corner path under parentId, filled with the current value of
            // fill and with no stroke. Each corner uses the same point for anchor and both
            // handles, so the edges are straight. Its index is the parent's current child count,
            // so boxes keep the order in which they are added.
            const auto addBox = [&](ObjectId parentId, double left, double bottom, double right,
                                    double top) {
                Art box;
                box.id = h->NewArtId();
                box.kind = ArtKind::Path;
                for (const ArtworkPoint& p :
                     {ArtworkPoint{left, bottom}, ArtworkPoint{right, bottom},
                      ArtworkPoint{right, top}, ArtworkPoint{left, top}}) {
                    box.segments.push_back({p, p, p, true});
                }
                box.closed = true;
                box.style.fillPaint = true;
                box.style.fill.color = fill;
                box.style.strokePaint = false;
                const ObjectId bid = box.id;
                doc->AddArt(std::move(box));
                AttachArt(*doc, bid, parentId, doc->FindArt(parentId)->children.size());
            };
            // Blanks are skipped, but i still advances, so a space leaves an empty advance slot in
            // the outline.
            for (std::size_t i = 0; i < text.text.size(); ++i) {
                const char16_t c = text.text[i];
                if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
                // The fill is set before addBox runs because addBox reads fill through its
                // capture.
                fill = CharacterFill(*doc, text, i);
                // Each character gets a fixed advance of 0.6 times the size and a box 0.5 wide and
                // 0.7 high. For example, with size 10 and anchor (0, 0), character 2 spans x 12 to
                // 17 and y 0 to 7.
                const double x0 = text.anchor.x + 0.6 * size * static_cast<double>(i);
                const double x1 = x0 + 0.5 * size;
                const double y0 = text.anchor.y;
                const double y1 = y0 + 0.7 * size;
                // Characters in this set get a counter. Any other character becomes a single box
                // directly in the group.
                if (std::u16string_view(u"oae0689ABDOPQR").find(c) == std::u16string_view::npos) {
                    addBox(gid, x0, y0, x1, y1);
                    continue;
                }
                Art letter;
                letter.id = h->NewArtId();
                letter.kind = ArtKind::Compound;
                letter.style.fillPaint = true;
                letter.style.fill.color = fill;
                const ObjectId lid = letter.id;
                doc->AddArt(std::move(letter));
                // The compound path is appended to the group before its two boxes are added to it.
                AttachArt(*doc, lid, gid, doc->FindArt(gid)->children.size());
                // The inner box is inset by 0.15 times the size on each side and 0.2 times the
                // size top and bottom. With size 10 and x0 = 12 it spans x 13.5 to 15.5 and y 2 to
                // 5. It is added before the full letter box.
                addBox(lid, x0 + 0.15 * size, y0 + 0.2 * size, x1 - 0.15 * size, y1 - 0.2 * size);
                addBox(lid, x0, y0, x1, y1);
            }
            *outlineGroup = h->ToHandle<ArtHandle>(gid);
            return kNoErr;
        });
    },
    .GetText = [](ArtHandle art, UnicodeString* text) -> HostErr {
        return WithArt(art, [&](HostApp*, Document&, Art& a) {
            if (text == nullptr || a.kind != ArtKind::Text) return kBadParameterErr;
            // The whole text of the frame is returned, whatever ranges exist on it.
            text->units = a.text;
            return kNoErr;
        });
    },
};

// f(host, font) for an installed font; kBadParameterErr for any other key.
template <class F>
HostErr WithFont(FontKey font, F f)
{
    // The lookup result decides whether f runs; an unknown key yields kBadParameterErr.
    return WithObject([&](HostApp* h) { return h->FindFont(h->FromHandle(font)); },
                      kBadParameterErr, f);
}

// Copies at most size - 1 bytes and always writes the terminator, truncating long names. For
// example, "Arial" with size 4 gives "Ari". A null buffer or a size of zero or less fails without
// writing.
HostErr CopyName(const std::string& s, char* name, std::int16_t size)
{
    if (name == nullptr || size <= 0) return kBadParameterErr;
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(name, s.data(), n);
    name[n] = '\0';
    return kNoErr;
}

const FontSuite kFont = {
    .CountFonts = [](std::int32_t* count) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (count == nullptr) return kBadParameterErr;
            *count = static_cast<std::int32_t>(h->Fonts().size());
            return kNoErr;
        });
    },
    .IndexFontList = [](std::int32_t index, FontKey* font) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (font == nullptr || index < 0 ||
                static_cast<std::size_t>(index) >= h->Fonts().size()) {
                return kBadParameterErr;
            }
            *font = h->ToHandle<FontKey>(static_cast<ObjectId>(index) + 1);
            return kNoErr;
        });
    },
    .GetPostScriptFontName = [](FontKey font, char* name, std::int16_t size) -> HostErr {
        return WithFont(font, [&](HostApp*, const FontInfo& f) {
            return CopyName(f.postScriptName, name, size);
        });
    },
    .GetFullFontName = [](FontKey font, char* name, std::int16_t size) -> HostErr {
        return WithFont(
            font, [&](HostApp*, const FontInfo& f) { return CopyName(f.fullName, name, size); });
    },
    .FontFromFontKey = [](FontKey font, TextFontRef* textFont) -> HostErr {
        return WithFont(font, [&](HostApp* h, const FontInfo&) {
            if (textFont == nullptr) return kBadParameterErr;
            *textFont = h->ToHandle<TextFontRef>(h->FromHandle(font));
            return kNoErr;
        });
    },
};

const DocumentTextResourcesSuite kTextResources = {
    .GetCharStyle = [](TextResourcesRef resources, const UnicodeString& name,
                       CharStyleRef* style) -> HostErr {
        return WithDocument(resources, [&](HostApp* h, Document& d) {
            if (style == nullptr) return kBadParameterErr;
            // A missing name is not an error: the call succeeds and stores a null style, which
            // IsNull then reports as null.
            const CharStyleDef* s = d.FindCharStyle(name.units);
            *style = s != nullptr ? h->ToHandle<CharStyleRef>(s->id) : nullptr;
            return kNoErr;
        });
    },
    .CreateCharStyle = [](TextResourcesRef resources, const UnicodeString& name,
                          CharStyleRef* style) -> HostErr {
        return WithDocument(resources, [&](HostApp* h, Document& d) {
            // Empty names are refused and the output is cleared before the duplicate check, so a
            // failed call always leaves style null.
            if (style == nullptr || name.units.empty()) return kBadParameterErr;
            *style = nullptr;
            if (d.FindCharStyle(name.units) != nullptr)
                return kBadParameterErr;  // the name is taken
            // Edit runs only after every check has passed, so a refused name does not mark the
            // document edited.
            h->Edit(d);
            CharStyleDef s;
            s.id = h->NewObjectId();
            s.name = name.units;
            // Style names are unique within a document because a taken name was rejected above.
            d.charStyles.push_back(s);
            *style = h->ToHandle<CharStyleRef>(s.id);
            return kNoErr;
        });
    },
};

CharFeaturesData* FeaturesOf(HostApp* h, CharFeaturesRef f)
{
    // Returns nullptr for an unknown or released features handle, which callers turn into
    // kBadParameterErr.
    auto it = h->charFeatures.find(h->FromHandle(f));
    return it != h->charFeatures.end() ? &it->second : nullptr;
}

// f(host, features) for a live features object; kBadParameterErr for any other handle.
template <class F>
HostErr WithFeatures(CharFeaturesRef features, F f)
{
    return WithObject([&](HostApp* h) { return FeaturesOf(h, features); }, kBadParameterErr, f);
}

const CharStyleSuite kCharStyle = {
    .IsNull = [](CharStyleRef style, bool* isNull) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (isNull == nullptr) return kBadParameterErr;
            Document* doc = nullptr;
            *isNull = FindCharStyleById(h, h->FromHandle(style), &doc) == nullptr;
            return kNoErr;
        });
    },
    .ReplaceOrAddFeatures = [](CharStyleRef style, CharFeaturesRef features) -> HostErr {
        // Only the fields the features object has set change on the style; see Merge.
        return WithCharStyle(style, [&](HostApp* h, Document& d, CharStyleDef& s) {
            const CharFeaturesData* f = FeaturesOf(h, features);
            if (f == nullptr) return kBadParameterErr;
            h->Edit(d);
            Merge(s.features, *f);
            return kNoErr;
        });
    },
    .GetFeatures = [](CharStyleRef style, CharFeaturesRef* features) -> HostErr {
        return WithCharStyle(style, [&](HostApp* h, Document&, CharStyleDef& s) {
            if (features == nullptr) return kBadParameterErr;
            // Each call makes a new features object holding a copy of the style's features.
            // Changing that object does not change the style until it is applied again with
            // ReplaceOrAddFeatures.
            const ObjectId id = h->NewObjectId();
            h->charFeatures[id] = s.features;
            *features = h->ToHandle<CharFeaturesRef>(id);
            return kNoErr;
        });
    },
};

HostErr PaintColor(HostApp* h, ApplicationPaintRef paint, Color* out)
{
    // Reads the colour stored for a paint handle; an unknown paint fails without touching out.
    auto it = h->paints.find(h->FromHandle(paint));
    if (it == h->paints.end()) return kBadParameterErr;
    *out = it->second;
    return kNoErr;
}

const CharFeaturesSuite kCharFeatures = {
    .Create = [](CharFeaturesRef* features) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (features == nullptr) return kBadParameterErr;
            const ObjectId id = h->NewObjectId();
            // A new features object starts with every field unset, so merging it changes nothing
            // until setters are called.
            h->charFeatures[id] = {};
            *features = h->ToHandle<CharFeaturesRef>(id);
            return kNoErr;
        });
    },
    .Release = [](CharFeaturesRef features) -> HostErr {
        return WithFeatures(features, [&](HostApp* h, CharFeaturesData&) {
            // After release the handle no longer resolves, and any later call with it returns
            // kBadParameterErr.
            h->charFeatures.erase(h->FromHandle(features));
            return kNoErr;
        });
    },
    .SetFont = [](CharFeaturesRef features, TextFontRef font) -> HostErr {
        return WithFeatures(features, [&](HostApp* h, CharFeaturesData& d) {
            const ObjectId id = h->FromHandle(font);
            // Only fonts the host can find are accepted, such as handles from FontFromFontKey.
            if (h->FindFont(id) == nullptr) return kBadParameterErr;
            d.font = id;
            return kNoErr;
        });
    },
    .SetFontSize = [](CharFeaturesRef features, double size) -> HostErr {
        return WithFeatures(features, [&](HostApp*, CharFeaturesData& d) {
            // Zero, negative and non-finite sizes are rejected.
            if (!std::isfinite(size) || size <= 0.0) return kBadParameterErr;
            d.size = size;
            return kNoErr;
        });
    },
    .SetFillColor = [](CharFeaturesRef features, ApplicationPaintRef paint) -> HostErr {
        return WithFeatures(features, [&](HostApp* h, CharFeaturesData& d) {
            Color c;
            // The paint's colour is stored in the features object; the paint handle itself is not
            // kept.
            if (HostErr e = PaintColor(h, paint, &c)) return e;
            d.fillColor = c;
            return kNoErr;
        });
    },
    .SetStrokeColor = [](CharFeaturesRef features, ApplicationPaintRef paint) -> HostErr {
        return WithFeatures(features, [&](HostApp* h, CharFeaturesData& d) {
            Color c;
            if (HostErr e = PaintColor(h, paint, &c)) return e;
            d.strokeColor = c;
            return kNoErr;
        });
    },
    .SetFill = [](CharFeaturesRef features, bool fill) -> HostErr {
        return WithFeatures(features, [&](HostApp*, CharFeaturesData& d) {
            d.fill = fill;
            return kNoErr;
        });
    },
    .SetStroke = [](CharFeaturesRef features, bool stroke) -> HostErr {
        return WithFeatures(features, [&](HostApp*, CharFeaturesData& d) {
            d.stroke = stroke;
            return kNoErr;
        });
    },
    .GetFillColor = [](CharFeaturesRef features, ApplicationPaintRef* paint,
                       bool* assigned) -> HostErr {
        return WithFeatures(features, [&](HostApp* h, CharFeaturesData& d) {
            if (paint == nullptr || assigned == nullptr) return kBadParameterErr;
            *assigned = d.fillColor.has_value();
            *paint = d.fillColor ? NewPaint(h, *d.fillColor) : nullptr;
            return kNoErr;
        });
    },
    .SetFauxBold = [](CharFeaturesRef features, bool fauxBold) -> HostErr {
        return WithFeatures(features, [&](HostApp*, CharFeaturesData& d) {
            d.fauxBold = fauxBold;
            return kNoErr;
        });
    },
    .SetFauxItalic = [](CharFeaturesRef features, bool fauxItalic) -> HostErr {
        return WithFeatures(features, [&](HostApp*, CharFeaturesData& d) {
            d.fauxItalic = fauxItalic;
            return kNoErr;
        });
    },
};

const TextRangeSuite kTextRange = {
    .SetNamedCharStyle = [](TextRangeRef range, const UnicodeString& styleName) -> HostErr {
        return WithTextRange(range, [&](HostApp* h, Document& doc, Art& a, const TextRangeData& r) {
            // Character styles apply to whole frames here.
            if (r.start != 0 || r.count != TextRangeData::kWholeText) return kBadParameterErr;
            // An unknown style name gives kNotFoundErr, while a range that is not the whole frame
            // gives kBadParameterErr.
            if (doc.FindCharStyle(styleName.units) == nullptr) return kNotFoundErr;
            h->Edit(doc);
            // The frame refers to the style by name, and GetCharFeatures looks the name up again
            // each time it runs.
            a.charStyle = styleName.units;
            return kNoErr;
        });
    },
    .InsertAfter = [](TextRangeRef range, const UnicodeString& text) -> HostErr {
        return WithTextRange(range, [&](HostApp* h, Document& doc, Art& a, const TextRangeData& r) {
            std::size_t first = 0, last = 0;
            // Span turns the range into offsets into the current text. Insertion happens at the
            // end offset, so the new text follows the range.
            r.Span(a.text.size(), &first, &last);
            h->Edit(doc);
            a.text.insert(last, text.units);
            // Local fills are adjusted for the inserted units right after the insert, while last
            // still matches the text.
            InsertLocalFills(a, last, text.units.size());
            return kNoErr;
        });
    },
    .GetContents = [](TextRangeRef range, UnicodeString* text) -> HostErr {
        return WithTextRange(range, [&](HostApp*, Document&, Art& a, const TextRangeData& r) {
            if (text == nullptr) return kBadParameterErr;
            std::size_t first = 0, last = 0;
            r.Span(a.text.size(), &first, &last);
            // The substring covers first up to, but not including, last.
            text->units = a.text.substr(first, last - first);
            return kNoErr;
        });
    },
    .GetSingleCharacterRanges = [](TextRangeRef range,
                                   std::vector<TextRangeRef>* characters) -> HostErr {
        return WithTextRange(range, [&](HostApp* h, Document&, Art& a, const TextRangeData& r) {
            if (characters == nullptr) return kBadParameterErr;
            characters->clear();
            std::size_t first = 0, last = 0;
            r.Span(a.text.size(), &first, &last);
            // One single-character range is interned for each offset in the span. An empty span
            // clears the output and leaves it empty.
            for (std::size_t i = first; i < last; ++i) {
                characters->push_back(
                    h->ToHandle<TextRangeRef>(h->textRanges.Intern(*h, {a.id, i, 1})));
            }
            return kNoErr;
        });
    },
    .GetCharFeatures = [](TextRangeRef range, CharFeaturesRef* features) -> HostErr {
        return WithTextRange(range, [&](HostApp* h, Document& doc, Art& a, const TextRangeData& r) {
            if (features == nullptr) return kBadParameterErr;
            std::size_t first = 0, last = 0;
            r.Span(a.text.size(), &first, &last);
            CharFeaturesData copy;
            // The frame's named style gives the base features. If no style matches, the defaults
            // of CharFeaturesData are used.
            if (const CharStyleDef* s = doc.FindCharStyle(a.charStyle)) copy = s->features;
            // The fill colour always comes from the first character of the span and overrides any
            // fill from the style.
            copy.fillColor = CharacterFill(doc, a, first);
            const ObjectId id = h->NewObjectId();
            h->charFeatures[id] = copy;
            *features = h->ToHandle<CharFeaturesRef>(id);
            return kNoErr;
        });
    },
    .SetLocalCharFeatures = [](TextRangeRef range, CharFeaturesRef features) -> HostErr {
        return WithTextRange(range, [&](HostApp* h, Document& doc, Art& a, const TextRangeData& r) {
            const CharFeaturesData* f = FeaturesOf(h, features);
            if (f == nullptr) return kBadParameterErr;
            // Of the local features only the fill colour shows in this host.
            if (!f->fillColor) return kNoErr;
            std::size_t first = 0, last = 0;
            r.Span(a.text.size(), &first, &last);
            h->Edit(doc);
            // The fill is written to each character of the span one at a time.
            for (std::size_t i = first; i < last; ++i) SetLocalFill(a, i, *f->fillColor);
            return kNoErr;
        });
    },
};

const AteTextPaintSuite kTextPaint = {
    .CreateApplicationPaint = [](const Color* color, ApplicationPaintRef* paint) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (color == nullptr || paint == nullptr) return kBadParameterErr;
            *paint = NewPaint(h, *color);
            return kNoErr;
        });
    },
    .GetFillStyleFromPaint = [](ApplicationPaintRef paint, FillStyle* fill) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (fill == nullptr) return kBadParameterErr;
            FillStyle style;
            // Only the colour comes from the paint; every other field of the fill style keeps its
            // default.
            if (HostErr e = PaintColor(h, paint, &style.color)) return e;
            *fill = style;
            return kNoErr;
        });
    },
    .GetPaintFromFillStyle = [](const FillStyle* fill, ApplicationPaintRef* paint) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (fill == nullptr || paint == nullptr) return kBadParameterErr;
            *paint = NewPaint(h, fill->color);
            return kNoErr;
        });
    },
};

}  // namespace

// Each accessor returns a pointer to a table that lives for the whole program.
const TextFrameSuite* TextFrameTable() { return &kTextFrame; }
const FontSuite* FontTable() { return &kFont; }
const DocumentTextResourcesSuite* DocumentTextResourcesTable() { return &kTextResources; }
const CharStyleSuite* CharStyleTable() { return &kCharStyle; }
const CharFeaturesSuite* CharFeaturesTable() { return &kCharFeatures; }
const TextRangeSuite* TextRangeTable() { return &kTextRange; }
const AteTextPaintSuite* AteTextPaintTable() { return &kTextPaint; }

}  // namespace hostsim::impl
