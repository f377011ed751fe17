// The text suites: point text, installed fonts, document character styles, character features,
// text ranges and text paints.

#include <cmath>
#include <cstring>

#include "ArtTree.h"
#include "SuiteImpl.h"

namespace hostsim::impl {

namespace {

CharStyleDef* FindCharStyleById(HostApp* h, ObjectId id, Document** docOut)
{
    if (id == 0) return nullptr;
    for (const Document& cd : h->Documents()) {
        Document* d = h->FindDocument(cd.id);
        for (CharStyleDef& s : d->charStyles) {
            if (s.id == id) {
                if (docOut != nullptr) *docOut = d;
                return &s;
            }
        }
    }
    return nullptr;
}

void Merge(CharFeaturesData& into, const CharFeaturesData& from)
{
    if (from.font) into.font = from.font;
    if (from.size) into.size = from.size;
    if (from.fillColor) into.fillColor = from.fillColor;
    if (from.strokeColor) into.strokeColor = from.strokeColor;
    if (from.fill) into.fill = from.fill;
    if (from.stroke) into.stroke = from.stroke;
}

// The text art of a range (a range covers the whole text of its frame).
bool RangeArt(HostApp* h, TextRangeRef range, Document** doc, Art** art)
{
    if (!LookupArt(h, h->ToHandle<ArtHandle>(h->FromHandle(range)), doc, art)) return false;
    return (*art)->kind == ArtKind::Text;
}

const TextFrameSuite kTextFrame = {
    .NewPointText = [](std::int16_t paintOrder, ArtHandle target, std::int16_t orientation,
                       ArtworkPoint anchor, ArtHandle* art) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        if (art == nullptr) return kBadParameterErr;
        *art = nullptr;
        if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) ||
            orientation != kHorizontalTextOrientation) {
            return kBadParameterErr;
        }
        Document* doc = h->CurrentDocument();
        if (doc == nullptr) return kNoDocumentErr;
        const ObjectId t = h->FromHandle(target);
        if (target != nullptr && doc->FindArt(t) == nullptr) return kBadArtErr;
        ObjectId parent = 0;
        std::size_t index = 0;
        if (HostErr e = ResolvePlacement(*doc, 0, ArtKind::Text, paintOrder, t, &parent, &index))
            return e;
        h->Edit(*doc);
        Art a;
        a.id = h->NewArtId();
        a.kind = ArtKind::Text;
        a.anchor = anchor;
        a.style.fillPaint = true;
        a.style.fill.color.kind = kGrayColor;
        a.style.fill.color.gray = 1.0;
        const ObjectId id = a.id;
        doc->AddArt(std::move(a));
        AttachArt(*doc, id, parent, index);
        *art = h->ToHandle<ArtHandle>(id);
        return kNoErr;
    },
    .GetTextRange = [](ArtHandle art, TextRangeRef* range) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* doc = nullptr;
        Art* a = nullptr;
        if (!LookupArt(h, art, &doc, &a)) return kBadArtErr;
        if (range == nullptr || a->kind != ArtKind::Text) return kBadParameterErr;
        *range = h->ToHandle<TextRangeRef>(a->id);
        return kNoErr;
    },
    .CreateOutline = [](ArtHandle art, ArtHandle* outlineGroup) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* doc = nullptr;
        Art* a = nullptr;
        if (!LookupArt(h, art, &doc, &a)) return kBadArtErr;
        if (outlineGroup == nullptr || a->kind != ArtKind::Text || a->parent == 0)
            return kBadParameterErr;
        const Art text = *a;
        const double size = TextSize(*doc, text);
        Color fill;
        fill.kind = kGrayColor;
        fill.gray = 1.0;
        if (const CharStyleDef* s = doc->FindCharStyle(text.charStyle)) {
            if (s->features.fillColor) fill = *s->features.fillColor;
        }
        ObjectId parent = 0;
        std::size_t index = 0;
        if (HostErr e =
                ResolvePlacement(*doc, 0, ArtKind::Group, kPlaceAbove, text.id, &parent, &index))
            return e;
        h->Edit(*doc);
        Art group;
        group.id = h->NewArtId();
        group.kind = ArtKind::Group;
        const ObjectId gid = group.id;
        doc->AddArt(std::move(group));
        AttachArt(*doc, gid, parent, index);
        // Simple letter boxes: one closed rectangle per character that is not a blank.
        for (std::size_t i = 0; i < text.text.size(); ++i) {
            const char16_t c = text.text[i];
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
            const double x0 = text.anchor.x + 0.6 * size * static_cast<double>(i);
            const double x1 = x0 + 0.5 * size;
            const double y0 = text.anchor.y;
            const double y1 = y0 + 0.7 * size;
            Art box;
            box.id = h->NewArtId();
            box.kind = ArtKind::Path;
            for (const ArtworkPoint& p : {ArtworkPoint{x0, y0}, ArtworkPoint{x1, y0},
                                          ArtworkPoint{x1, y1}, ArtworkPoint{x0, y1}}) {
                box.segments.push_back({p, p, p, true});
            }
            box.closed = true;
            box.style.fillPaint = true;
            box.style.fill.color = fill;
            box.style.strokePaint = false;
            const ObjectId bid = box.id;
            doc->AddArt(std::move(box));
            AttachArt(*doc, bid, gid, doc->FindArt(gid)->children.size());
        }
        *outlineGroup = h->ToHandle<ArtHandle>(gid);
        return kNoErr;
    },
    .GetText = [](ArtHandle art, UnicodeString* text) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* doc = nullptr;
        Art* a = nullptr;
        if (!LookupArt(h, art, &doc, &a)) return kBadArtErr;
        if (text == nullptr || a->kind != ArtKind::Text) return kBadParameterErr;
        text->units = a->text;
        return kNoErr;
    },
};

const FontInfo* FontOf(HostApp* h, ObjectId id)
{
    if (id == 0 || id > h->Fonts().size()) return nullptr;
    return &h->Fonts()[id - 1];
}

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
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        if (count == nullptr) return kBadParameterErr;
        *count = static_cast<std::int32_t>(h->Fonts().size());
        return kNoErr;
    },
    .IndexFontList = [](std::int32_t index, FontKey* font) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        if (font == nullptr || index < 0 || static_cast<std::size_t>(index) >= h->Fonts().size()) {
            return kBadParameterErr;
        }
        *font = h->ToHandle<FontKey>(static_cast<ObjectId>(index) + 1);
        return kNoErr;
    },
    .GetPostScriptFontName = [](FontKey font, char* name, std::int16_t size) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        const FontInfo* f = FontOf(h, h->FromHandle(font));
        if (f == nullptr) return kBadParameterErr;
        return CopyName(f->postScriptName, name, size);
    },
    .GetFullFontName = [](FontKey font, char* name, std::int16_t size) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        const FontInfo* f = FontOf(h, h->FromHandle(font));
        if (f == nullptr) return kBadParameterErr;
        return CopyName(f->fullName, name, size);
    },
    .FontFromFontKey = [](FontKey font, TextFontRef* textFont) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        const ObjectId id = h->FromHandle(font);
        if (FontOf(h, id) == nullptr || textFont == nullptr) return kBadParameterErr;
        *textFont = h->ToHandle<TextFontRef>(id);
        return kNoErr;
    },
};

const DocumentTextResourcesSuite kTextResources = {
    .GetCharStyle = [](TextResourcesRef resources, const UnicodeString& name,
                       CharStyleRef* style) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        const Document* d = h->FindDocument(h->FromHandle(resources));
        if (d == nullptr || style == nullptr) return kBadParameterErr;
        const CharStyleDef* s = d->FindCharStyle(name.units);
        *style = s != nullptr ? h->ToHandle<CharStyleRef>(s->id) : nullptr;
        return kNoErr;
    },
    .CreateCharStyle = [](TextResourcesRef resources, const UnicodeString& name,
                          CharStyleRef* style) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* d = h->FindDocument(h->FromHandle(resources));
        if (d == nullptr || style == nullptr || name.units.empty()) return kBadParameterErr;
        *style = nullptr;
        if (d->FindCharStyle(name.units) != nullptr) return kBadParameterErr;  // the name is taken
        h->Edit(*d);
        CharStyleDef s;
        s.id = h->NewObjectId();
        s.name = name.units;
        d->charStyles.push_back(s);
        *style = h->ToHandle<CharStyleRef>(s.id);
        return kNoErr;
    },
};

CharFeaturesData* FeaturesOf(HostApp* h, CharFeaturesRef f)
{
    auto it = h->charFeatures.find(h->FromHandle(f));
    return it != h->charFeatures.end() ? &it->second : nullptr;
}

const CharStyleSuite kCharStyle = {
    .IsNull = [](CharStyleRef style, bool* isNull) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        if (isNull == nullptr) return kBadParameterErr;
        *isNull = FindCharStyleById(h, h->FromHandle(style), nullptr) == nullptr;
        return kNoErr;
    },
    .ReplaceOrAddFeatures = [](CharStyleRef style, CharFeaturesRef features) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* d = nullptr;
        CharFeaturesData* f = FeaturesOf(h, features);
        if (FindCharStyleById(h, h->FromHandle(style), &d) == nullptr || f == nullptr)
            return kBadParameterErr;
        const CharFeaturesData add = *f;
        h->Edit(*d);
        Merge(FindCharStyleById(h, h->FromHandle(style), nullptr)->features, add);
        return kNoErr;
    },
    .GetFeatures = [](CharStyleRef style, CharFeaturesRef* features) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        const CharStyleDef* s = FindCharStyleById(h, h->FromHandle(style), nullptr);
        if (s == nullptr || features == nullptr) return kBadParameterErr;
        const ObjectId id = h->NewObjectId();
        h->charFeatures[id] = s->features;
        *features = h->ToHandle<CharFeaturesRef>(id);
        return kNoErr;
    },
};

template <class F>
HostErr WithFeatures(CharFeaturesRef features, F f)
{
    HostApp* h = Host();
    if (h == nullptr) return kCantHappenErr;
    CharFeaturesData* d = FeaturesOf(h, features);
    if (d == nullptr) return kBadParameterErr;
    return f(h, *d);
}

HostErr PaintColor(HostApp* h, ApplicationPaintRef paint, Color* out)
{
    auto it = h->paints.find(h->FromHandle(paint));
    if (it == h->paints.end()) return kBadParameterErr;
    *out = it->second;
    return kNoErr;
}

const CharFeaturesSuite kCharFeatures = {
    .Create = [](CharFeaturesRef* features) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        if (features == nullptr) return kBadParameterErr;
        const ObjectId id = h->NewObjectId();
        h->charFeatures[id] = {};
        *features = h->ToHandle<CharFeaturesRef>(id);
        return kNoErr;
    },
    .Release = [](CharFeaturesRef features) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        return h->charFeatures.erase(h->FromHandle(features)) == 1 ? kNoErr : kBadParameterErr;
    },
    .SetFont = [](CharFeaturesRef features, TextFontRef font) -> HostErr {
        return WithFeatures(features, [&](HostApp* h, CharFeaturesData& d) {
            const ObjectId id = h->FromHandle(font);
            if (FontOf(h, id) == nullptr) return kBadParameterErr;
            d.font = id;
            return kNoErr;
        });
    },
    .SetFontSize = [](CharFeaturesRef features, double size) -> HostErr {
        return WithFeatures(features, [&](HostApp*, CharFeaturesData& d) {
            if (!std::isfinite(size) || size <= 0.0) return kBadParameterErr;
            d.size = size;
            return kNoErr;
        });
    },
    .SetFillColor = [](CharFeaturesRef features, ApplicationPaintRef paint) -> HostErr {
        return WithFeatures(features, [&](HostApp* h, CharFeaturesData& d) {
            Color c;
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
};

const TextRangeSuite kTextRange = {
    .SetNamedCharStyle = [](TextRangeRef range, const UnicodeString& styleName) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* doc = nullptr;
        Art* a = nullptr;
        if (!RangeArt(h, range, &doc, &a)) return kBadParameterErr;
        if (doc->FindCharStyle(styleName.units) == nullptr) return kNotFoundErr;
        h->Edit(*doc);
        a->charStyle = styleName.units;
        return kNoErr;
    },
    .InsertAfter = [](TextRangeRef range, const UnicodeString& text) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* doc = nullptr;
        Art* a = nullptr;
        if (!RangeArt(h, range, &doc, &a)) return kBadParameterErr;
        h->Edit(*doc);
        a->text += text.units;
        return kNoErr;
    },
    .GetContents = [](TextRangeRef range, UnicodeString* text) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        Document* doc = nullptr;
        Art* a = nullptr;
        if (!RangeArt(h, range, &doc, &a) || text == nullptr) return kBadParameterErr;
        text->units = a->text;
        return kNoErr;
    },
};

const AteTextPaintSuite kTextPaint = {
    .CreateApplicationPaint = [](const Color* color, ApplicationPaintRef* paint) -> HostErr {
        HostApp* h = Host();
        if (h == nullptr) return kCantHappenErr;
        if (color == nullptr || paint == nullptr) return kBadParameterErr;
        const ObjectId id = h->NewObjectId();
        h->paints[id] = *color;
        *paint = h->ToHandle<ApplicationPaintRef>(id);
        return kNoErr;
    },
};

}  // namespace

const TextFrameSuite* TextFrameTable() { return &kTextFrame; }
const FontSuite* FontTable() { return &kFont; }
const DocumentTextResourcesSuite* DocumentTextResourcesTable() { return &kTextResources; }
const CharStyleSuite* CharStyleTable() { return &kCharStyle; }
const CharFeaturesSuite* CharFeaturesTable() { return &kCharFeatures; }
const TextRangeSuite* TextRangeTable() { return &kTextRange; }
const AteTextPaintSuite* AteTextPaintTable() { return &kTextPaint; }

}  // namespace hostsim::impl
