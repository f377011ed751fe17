// The style suites: art styles and their parser, counted effect dictionaries and entries,
// stroke parameters with arrowhead options, symbols and their names.

#include <algorithm>

#include "SuiteImpl.h"

namespace hostsim::impl {

namespace {

using LiveEntry = StyleStore::LiveEntry;

// Null when the handle names no live dictionary.
StyleStore::LiveDictionary* Dict(HostApp* h, DictionaryHandle d)
{
    auto it = h->Styles().dictionaries.find(h->FromHandle(d));
    return it != h->Styles().dictionaries.end() ? &it->second : nullptr;
}

// f(host, dictionary id) for a live dictionary; kBadParameterErr for any other handle.
template <class F>
HostErr WithDictionary(DictionaryHandle d, F f)
{
    // The callback gets the dictionary's object id rather than the dictionary itself, so it can
    // pass the id on to StyleStore calls.
    return WithObject(
        [&](HostApp* h) { return Dict(h, d); }, kBadParameterErr,
        [&](HostApp* h, StyleStore::LiveDictionary&) { return f(h, h->FromHandle(d)); });
}

// Sets key in the dictionary to the entry, releasing a dictionary the old entry held.
void SetEntry(HostApp* h, ObjectId dict, const std::string& key, const LiveEntry& entry)
{
    // The subscript creates the dictionary if the id is missing. A matching key is overwritten in
    // place, keeping the entry order. The new entry's dictionary is not retained here, so the
    // reference is handed over by the caller.
    auto& entries = h->Styles().dictionaries[dict].entries;
    for (auto& [k, e] : entries) {
        if (k == key) {
            const ObjectId old = e.kind == EffectValue::Kind::Dictionary ? e.dictionary : 0;
            e = entry;
            // The old nested dictionary is released only after the entry is overwritten, so the
            // entry never names a dictionary whose reference it has given up.
            if (old != 0) h->Styles().ReleaseDictionary(old);
            return;
        }
    }
    entries.emplace_back(key, entry);
}

const LiveEntry* GetEntry(HostApp* h, ObjectId dict, const std::string& key)
{
    // Returns the first entry with the key, or null when either the dictionary or the key is
    // missing.
    auto it = h->Styles().dictionaries.find(dict);
    if (it == h->Styles().dictionaries.end()) return nullptr;
    for (const auto& [k, e] : it->second.entries) {
        if (k == key) return &e;
    }
    return nullptr;
}

// The key name of a dictionary key handle; null for a key this host never made.
const std::string* KeyName(HostApp* h, DictionaryKey key)
{
    const ObjectId k = h->FromHandle(key);
    // Key handles carry ids from 1 upward, each naming keys[id - 1]. Id 1 gives keys[0], and 0 or
    // any id beyond the list gives null.
    return k != 0 && k <= h->Styles().keys.size() ? &h->Styles().keys[k - 1] : nullptr;
}

// ---- Art styles

const ArtStyleSuite kArtStyle = {
    .GetArtStyle = [](ArtHandle art, ArtStyleHandle* style) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& doc, Art& a) {
            // A compound takes the style of its first child that is a path, or its own style when
            // it has none. Art of any other kind is refused. Each call makes a new style object
            // holding a copy of the style.
            if (style == nullptr) return kBadParameterErr;
            const Art* source = &a;
            if (a.kind == ArtKind::Compound) {
                for (ObjectId c : a.children) {
                    const Art* child = doc.FindArt(c);
                    if (child != nullptr && child->kind == ArtKind::Path) {
                        source = child;
                        break;
                    }
                }
            } else if (a.kind != ArtKind::Path) {
                return kBadParameterErr;
            }
            const ObjectId id = h->NewObjectId();
            h->Styles().styles[id] =
                StyleStore::StyleObject{source->style, source->hasEffects, source->effects};
            *style = h->ToHandle<ArtStyleHandle>(id);
            return kNoErr;
        });
    },
    .SetArtStyle = [](ArtHandle art, ArtStyleHandle style) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& doc, Art& a) {
            // The handle is checked before the art kind; both failures return kBadParameterErr
            // without editing.
            auto it = h->Styles().styles.find(h->FromHandle(style));
            if (it == h->Styles().styles.end()) return kBadParameterErr;
            if (a.kind != ArtKind::Path && a.kind != ArtKind::Compound) return kBadParameterErr;
            const StyleStore::StyleObject& s = it->second;
            h->Edit(doc);
            std::vector<Art*> targets{&a};
            // The style is written to the art and to each of its direct children that is found.
            // Children missing from the document are skipped.
            for (ObjectId c : a.children) targets.push_back(doc.FindArt(c));
            for (Art* t : targets) {
                if (t == nullptr) continue;
                t->style = s.style;
                t->hasEffects = s.hasEffects;
                t->effects = s.effects;
            }
            return kNoErr;
        });
    },
};

// f(host, parser) for a live parser; kBadParameterErr for any other handle.
template <class F>
HostErr WithParser(ArtStyleParserHandle p, F f)
{
    return WithObject(
        [&](HostApp* h) -> StyleStore::ParserObject* {
            auto it = h->Styles().parsers.find(h->FromHandle(p));
            return it != h->Styles().parsers.end() ? &it->second : nullptr;
        },
        kBadParameterErr, f);
}

const ArtStyleParserSuite kParser = {
    .NewParser = [](ArtStyleParserHandle* parser) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (parser == nullptr) return kBadParameterErr;
            const ObjectId id = h->NewObjectId();
            // A new parser holds no content and is not parsed, so the stroke getters refuse it
            // until ParseStyle runs.
            h->Styles().parsers[id] = {};
            *parser = h->ToHandle<ArtStyleParserHandle>(id);
            return kNoErr;
        });
    },
    .DisposeParser = [](ArtStyleParserHandle parser) -> HostErr {
        return WithParser(parser, [&](HostApp* h, StyleStore::ParserObject& p) {
            // The parser's reference on its effect dictionary is dropped before the parser is
            // erased.
            if (p.effectDictionary != 0) h->Styles().ReleaseDictionary(p.effectDictionary);
            h->Styles().parsers.erase(h->FromHandle(parser));
            return kNoErr;
        });
    },
    .ParseStyle = [](ArtStyleParserHandle parser, ArtStyleHandle style) -> HostErr {
        return WithParser(parser, [&](HostApp* h, StyleStore::ParserObject& p) {
            auto it = h->Styles().styles.find(h->FromHandle(style));
            if (it == h->Styles().styles.end()) return kBadParameterErr;
            // Parsing again drops the previous effect dictionary first, so repeated parses do not
            // pile up references.
            if (p.effectDictionary != 0) h->Styles().ReleaseDictionary(p.effectDictionary);
            p.content = it->second;
            // A style with effects gets a live dictionary built from its stored effects; a style
            // without effects leaves the id at 0.
            p.effectDictionary =
                p.content.hasEffects ? h->Styles().Instantiate(p.content.effects) : 0;
            p.parsed = true;
            return kNoErr;
        });
    },
    .GetFocusStroke = [](ArtStyleParserHandle parser, PaintFieldHandle* paintField,
                         DictionaryHandle* effectParams) -> HostErr {
        return WithParser(parser, [&](HostApp* h, StyleStore::ParserObject& p) {
            if (!p.parsed) return kBadParameterErr;
            // Both outputs are cleared first, so a style without a stroke returns kNoErr with
            // nulls.
            if (paintField != nullptr) *paintField = nullptr;
            if (effectParams != nullptr) *effectParams = nullptr;
            if (!p.content.style.strokePaint) return kNoErr;  // no stroke, no focus stroke
            if (paintField != nullptr)
                *paintField = h->ToHandle<PaintFieldHandle>(h->FromHandle(parser));
            if (effectParams != nullptr && p.effectDictionary != 0) {
                // The caller receives its own reference to the effect dictionary and must release
                // it.
                h->Styles().RetainDictionary(p.effectDictionary);
                *effectParams = h->ToHandle<DictionaryHandle>(p.effectDictionary);
            }
            return kNoErr;
        });
    },
    .GetStroke = [](ArtStyleParserHandle parser, StrokeStyle* stroke,
                    const double* tint) -> HostErr {
        return WithParser(parser, [&](HostApp*, StyleStore::ParserObject& p) {
            // Returns the parsed stroke exactly as stored in the style.
            if (!p.parsed || stroke == nullptr) return kBadParameterErr;
            *stroke = p.content.style.stroke;
            return kNoErr;
        });
    },
    .SetPaintFieldEffectParams = [](ArtStyleParserHandle parser, PaintFieldHandle paintField,
                                    DictionaryHandle effectParams) -> HostErr {
        return WithParser(parser, [&](HostApp* h, StyleStore::ParserObject& p) {
            // Only the paint field handle made from this very parser is accepted.
            if (paintField == nullptr || h->FromHandle(paintField) != h->FromHandle(parser))
                return kBadParameterErr;
            ObjectId next = 0;
            if (effectParams != nullptr) {
                if (Dict(h, effectParams) == nullptr) return kBadParameterErr;
                next = h->FromHandle(effectParams);
                // The new dictionary is retained before the old one is released. Passing the
                // dictionary the parser already holds therefore never drops its count to zero in
                // between. A null handle clears the parser's dictionary.
                h->Styles().RetainDictionary(next);
            }
            if (p.effectDictionary != 0) h->Styles().ReleaseDictionary(p.effectDictionary);
            p.effectDictionary = next;
            return kNoErr;
        });
    },
    .CreateNewStyle = [](ArtStyleParserHandle parser, ArtStyleHandle* style) -> HostErr {
        return WithParser(parser, [&](HostApp* h, StyleStore::ParserObject& p) {
            if (!p.parsed || style == nullptr) return kBadParameterErr;
            StyleStore::StyleObject s = p.content;
            // The effects come from a snapshot of the live dictionary, so edits made through it
            // after parsing are included. With no dictionary, the style has no effects.
            s.hasEffects = p.effectDictionary != 0;
            s.effects = h->Styles().Snapshot(p.effectDictionary);
            const ObjectId id = h->NewObjectId();
            h->Styles().styles[id] = std::move(s);
            *style = h->ToHandle<ArtStyleHandle>(id);
            return kNoErr;
        });
    },
};

// ---- Dictionaries and entries

const DictionarySuite kDictionary = {
    .Copy = [](DictionaryHandle target, DictionaryHandle source) -> HostErr {
        return WithDictionary(target, [&](HostApp* h, ObjectId t) {
            if (Dict(h, source) == nullptr) return kBadParameterErr;
            // Copying a dictionary onto itself does nothing.
            if (t == h->FromHandle(source)) return kNoErr;
            // A deep copy: nested dictionaries become new ones held by the target.
            const EffectEntries copy = h->Styles().Snapshot(h->FromHandle(source));
            const ObjectId fresh = h->Styles().Instantiate(copy);
            auto freshEntries = std::move(h->Styles().dictionaries[fresh].entries);
            h->Styles().dictionaries[fresh].entries.clear();
            h->Styles().ReleaseDictionary(fresh);
            std::vector<ObjectId> old;
            // The target's old nested dictionaries are collected before the overwrite and released
            // after it, since the snapshot is already taken by then.
            for (const auto& [k, e] : h->Styles().dictionaries[t].entries) {
                if (e.kind == EffectValue::Kind::Dictionary && e.dictionary != 0)
                    old.push_back(e.dictionary);
            }
            h->Styles().dictionaries[t].entries = std::move(freshEntries);
            for (ObjectId o : old) h->Styles().ReleaseDictionary(o);
            return kNoErr;
        });
    },
    .Key = [](const char* name) -> DictionaryKey {
        HostApp* h = Host();
        // Without a host or a name there is no key, and the call returns null.
        if (h == nullptr || name == nullptr) return nullptr;
        return h->ToHandle<DictionaryKey>(h->Styles().KeyId(name));
    },
    .Set = [](DictionaryHandle dictionary, DictionaryKey key, EntryHandle entry) -> HostErr {
        return WithDictionary(dictionary, [&](HostApp* h, ObjectId d) {
            const std::string* name = KeyName(h, key);
            auto e = h->Styles().entries.find(h->FromHandle(entry));
            // The entry is copied by value, so the entry handle stays valid and independent of the
            // dictionary.
            if (name == nullptr || e == h->Styles().entries.end()) return kBadParameterErr;
            SetEntry(h, d, *name, e->second);
            return kNoErr;
        });
    },
    .Get = [](DictionaryHandle dictionary, DictionaryKey key, EntryHandle* entry) -> HostErr {
        return WithDictionary(dictionary, [&](HostApp* h, ObjectId d) {
            const std::string* name = KeyName(h, key);
            if (name == nullptr || entry == nullptr) return kBadParameterErr;
            *entry = nullptr;
            const LiveEntry* e = GetEntry(h, d, *name);
            if (e == nullptr) return kNotFoundErr;
            // A nested dictionary cannot be handed out as an entry. Each successful Get makes a
            // new entry object.
            if (e->kind == EffectValue::Kind::Dictionary) return kBadParameterErr;  // not a value
            const ObjectId id = h->NewObjectId();
            h->Styles().entries[id] = *e;
            *entry = h->ToHandle<EntryHandle>(id);
            return kNoErr;
        });
    },
    .AddRef = [](DictionaryHandle dictionary) -> HostErr {
        return WithDictionary(dictionary, [&](HostApp* h, ObjectId d) {
            // AddRef and Release only move the dictionary's reference count; WithDictionary
            // refuses handles that are no longer live.
            h->Styles().RetainDictionary(d);
            return kNoErr;
        });
    },
    .Release = [](DictionaryHandle dictionary) -> HostErr {
        return WithDictionary(dictionary, [&](HostApp* h, ObjectId d) {
            h->Styles().ReleaseDictionary(d);
            return kNoErr;
        });
    },
};

const EntrySuite kEntry = {
    .FromStrokeStyle = [](const StrokeStyle* stroke) -> EntryHandle {
        // Each call makes a new stroke entry holding a copy of the stroke; without a host or a
        // stroke the result is null.
        HostApp* h = Host();
        if (h == nullptr || stroke == nullptr) return nullptr;
        LiveEntry e;
        e.kind = EffectValue::Kind::Stroke;
        e.stroke = *stroke;
        const ObjectId id = h->NewObjectId();
        h->Styles().entries[id] = e;
        return h->ToHandle<EntryHandle>(id);
    },
    .ToStrokeStyle = [](EntryHandle entry, StrokeStyle* stroke) -> HostErr {
        return WithHost([&](HostApp* h) {
            auto it = h->Styles().entries.find(h->FromHandle(entry));
            // Only entries of stroke kind convert; any other kind is refused.
            if (it == h->Styles().entries.end() || stroke == nullptr ||
                it->second.kind != EffectValue::Kind::Stroke) {
                return kBadParameterErr;
            }
            *stroke = it->second.stroke;
            return kNoErr;
        });
    },
};

const LiveEffectSuite kLiveEffect = {
    .CreateLiveEffectParameters = [](DictionaryHandle* parameters) -> HostErr {
        return WithHost([&](HostApp* h) {
            // The new dictionary is empty, and its handle belongs to the caller.
            if (parameters == nullptr) return kBadParameterErr;
            *parameters = h->ToHandle<DictionaryHandle>(h->Styles().NewDictionary());
            return kNoErr;
        });
    },
};

// ---- Stroke parameters

const BeautifulStrokesSuite kStrokes = {
    .GetParams = [](DictionaryHandle effectParams, DictionaryHandle* strokeParams) -> HostErr {
        return WithDictionary(effectParams, [&](HostApp* h, ObjectId d) {
            if (strokeParams == nullptr) return kBadParameterErr;
            *strokeParams = nullptr;
            // A missing or non-dictionary stroke params entry yields null with kNoErr. A
            // dictionary found is retained for the caller, who must release it.
            const LiveEntry* e = GetEntry(h, d, kStrokeParamsKey);
            if (e == nullptr || e->kind != EffectValue::Kind::Dictionary) return kNoErr;
            h->Styles().RetainDictionary(e->dictionary);
            *strokeParams = h->ToHandle<DictionaryHandle>(e->dictionary);
            return kNoErr;
        });
    },
    .CreateParams = [](DictionaryHandle effectParams, DictionaryHandle* strokeParams) -> HostErr {
        return WithDictionary(effectParams, [&](HostApp* h, ObjectId d) {
            if (strokeParams == nullptr) return kBadParameterErr;
            // The fresh dictionary ends with two references, one held by the entry and one by the
            // caller. An earlier stroke params entry is replaced and its dictionary released by
            // SetEntry.
            const ObjectId params = h->Styles().NewDictionary();  // the entry's reference
            LiveEntry e;
            e.kind = EffectValue::Kind::Dictionary;
            e.dictionary = params;
            SetEntry(h, d, kStrokeParamsKey, e);
            h->Styles().RetainDictionary(params);  // the caller's reference
            *strokeParams = h->ToHandle<DictionaryHandle>(params);
            return kNoErr;
        });
    },
    .SetArrowheadOptions = [](DictionaryHandle strokeParams, const SymbolHandle* startSymbol,
                              const SymbolHandle* endSymbol, double startScale, double endScale,
                              std::int32_t tipAlignment) -> HostErr {
        return WithDictionary(strokeParams, [&](HostApp* h, ObjectId d) {
            // A null pointer or null handle means no symbol and gives id 0. Any other handle must
            // name a symbol FindSymbol finds. Both symbols are checked before anything is stored.
            auto symbolId = [&](const SymbolHandle* s, ObjectId* out) {
                *out = 0;
                if (s == nullptr || *s == nullptr) return true;
                *out = h->FromHandle(*s);
                return h->FindSymbol(*out) != nullptr;
            };
            LiveEntry e;
            e.kind = EffectValue::Kind::Arrowheads;
            if (!symbolId(startSymbol, &e.arrowheads.startSymbol) ||
                !symbolId(endSymbol, &e.arrowheads.endSymbol)) {
                return kBadParameterErr;
            }
            e.arrowheads.startScale = startScale;
            e.arrowheads.endScale = endScale;
            e.arrowheads.tipAlignment = tipAlignment;
            SetEntry(h, d, kArrowheadsKey, e);
            return kNoErr;
        });
    },
    .GetArrowheadOptions = [](DictionaryHandle strokeParams, ArrowheadOptions* options) -> HostErr {
        return WithDictionary(strokeParams, [&](HostApp* h, ObjectId d) {
            if (options == nullptr) return kBadParameterErr;
            *options = ArrowheadOptions{};
            const LiveEntry* e = GetEntry(h, d, kArrowheadsKey);
            if (e == nullptr || e->kind != EffectValue::Kind::Arrowheads) return kNoErr;
            options->startSymbol = h->ToHandle<SymbolHandle>(e->arrowheads.startSymbol);
            options->endSymbol = h->ToHandle<SymbolHandle>(e->arrowheads.endSymbol);
            options->startScale = e->arrowheads.startScale;
            options->endScale = e->arrowheads.endScale;
            options->tipAlignment = e->arrowheads.tipAlignment;
            return kNoErr;
        });
    },
};

// ---- Symbols

std::vector<const Symbol*> SymbolsOf(const Document& d, bool includeUnlisted)
{
    // Keeps document order. Listed symbols are always included; unlisted ones only when asked. The
    // pointers are valid while d.symbols is unchanged.
    std::vector<const Symbol*> out;
    for (const Symbol& s : d.symbols) {
        if (s.listed || includeUnlisted) out.push_back(&s);
    }
    return out;
}

const SymbolSuite kSymbol = {
    .CountSymbolPatterns = [](std::int32_t* count, bool includeUnlisted) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Counts in the current document; kNoDocumentErr when none is open.
            if (count == nullptr) return kBadParameterErr;
            const Document* d = h->CurrentDocument();
            if (d == nullptr) return kNoDocumentErr;
            *count = static_cast<std::int32_t>(SymbolsOf(*d, includeUnlisted).size());
            return kNoErr;
        });
    },
    .GetNthSymbolPattern = [](std::int32_t index, SymbolHandle* symbol,
                              bool includeUnlisted) -> HostErr {
        return WithView(nullptr, [&](HostApp* h, Document& d) {
            const auto list = SymbolsOf(d, includeUnlisted);
            // Valid indexes run from 0 to count - 1 of the same filtered list, so they match
            // CountSymbolPatterns with the same flag.
            if (symbol == nullptr || index < 0 || static_cast<std::size_t>(index) >= list.size())
                return kBadParameterErr;
            *symbol = h->ToHandle<SymbolHandle>(list[static_cast<std::size_t>(index)]->id);
            return kNoErr;
        });
    },
    .CountSymbolPatternsFromDocument = [](std::int32_t* count, DocumentHandle document) -> HostErr {
        return WithDocument(document, [&](HostApp*, Document& d) {
            // The document variants always count listed symbols only.
            if (count == nullptr) return kBadParameterErr;
            *count = static_cast<std::int32_t>(SymbolsOf(d, false).size());
            return kNoErr;
        });
    },
    .GetNthSymbolPatternFromDocument = [](std::int32_t index, SymbolHandle* symbol,
                                          DocumentHandle document) -> HostErr {
        return WithDocument(document, [&](HostApp* h, Document& d) {
            const auto list = SymbolsOf(d, false);
            if (symbol == nullptr || index < 0 || static_cast<std::size_t>(index) >= list.size())
                return kBadParameterErr;
            *symbol = h->ToHandle<SymbolHandle>(list[static_cast<std::size_t>(index)]->id);
            return kNoErr;
        });
    },
};

const PatternSuite kPattern = {
    .GetPatternName = [](SymbolHandle symbol, UnicodeString* name) -> HostErr {
        // The symbol is looked up by the object id in its handle, and its name is copied as UTF-16
        // units.
        return WithObject([&](HostApp* h) { return h->FindSymbol(h->FromHandle(symbol)); },
                          kBadParameterErr,
                          [&](HostApp*, const Symbol& s) {
                              if (name == nullptr) return kBadParameterErr;
                              name->units = s.name;
                              return kNoErr;
                          });
    },
};

}  // namespace

// Each table returns the address of a static suite in this file.
const ArtStyleSuite* ArtStyleTable() { return &kArtStyle; }
const ArtStyleParserSuite* ArtStyleParserTable() { return &kParser; }
const DictionarySuite* DictionaryTable() { return &kDictionary; }
const EntrySuite* EntryTable() { return &kEntry; }
const LiveEffectSuite* LiveEffectTable() { return &kLiveEffect; }
const BeautifulStrokesSuite* BeautifulStrokesTable() { return &kStrokes; }
const SymbolSuite* SymbolTable() { return &kSymbol; }
const PatternSuite* PatternTable() { return &kPattern; }

}  // namespace hostsim::impl
