#pragma once
// The live objects of the style suites: counted effect dictionaries with their entries and
// keys, art styles and art-style parsers. Art keeps its effects in stored form (EffectEntries);
// a dictionary is made from them when a parser reads a style and stored back when a style is
// made from a parser.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/Handles.h"
#include "hostsim/Model.h"

namespace hostsim {

class StyleStore {
public:
    struct LiveEntry {
        EffectValue::Kind kind = EffectValue::Kind::Stroke;
        StrokeStyle stroke;
        ArrowheadSettings arrowheads;
        ObjectId dictionary = 0;  // Kind::Dictionary: a counted reference held by the entry
    };
    struct LiveDictionary {
        int refCount = 1;
        std::vector<std::pair<std::string, LiveEntry>> entries;
    };
    struct StyleObject {
        PathStyle style;
        bool hasEffects = false;
        EffectEntries effects;
    };
    struct ParserObject {
        StyleObject content;
        ObjectId effectDictionary = 0;  // a reference the parser holds
        bool parsed = false;
    };

    // Ids come from the host's handle space.
    explicit StyleStore(HandleSpace& ids) : ids_(ids) {}

    std::map<ObjectId, LiveDictionary> dictionaries;
    std::map<ObjectId, LiveEntry> entries;
    std::vector<std::string> keys;  // key id - 1 -> name
    std::map<ObjectId, StyleObject> styles;
    std::map<ObjectId, ParserObject> parsers;

    // A new dictionary holding one reference.
    ObjectId NewDictionary();
    void RetainDictionary(ObjectId id);
    // Drops one reference; the last one frees the dictionary and releases what it holds. false
    // for an id that names no live dictionary.
    bool ReleaseDictionary(ObjectId id);
    std::size_t LiveDictionaryCount() const { return dictionaries.size(); }
    // The dictionary in stored form (nested dictionaries included); empty for an unknown id.
    EffectEntries Snapshot(ObjectId dictionary) const;
    // A new dictionary (one reference) holding the stored entries.
    ObjectId Instantiate(const EffectEntries& entries);
    // The id of a key name, made on first use.
    ObjectId KeyId(const std::string& name);

private:
    HandleSpace& ids_;
};

}  // namespace hostsim
