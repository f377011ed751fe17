/*
 * Keeps style dictionaries as reference-counted live objects under ids, turns them into nested
 * value snapshots and back, and interns key names as 1-based ids. Instantiate builds a dictionary
 * tree from a snapshot. Snapshot reads one back as plain values. When a release drops a
 * dictionary's count to zero, the dictionaries its entries hold are released in turn.
 */
#include "hostsim/StyleStore.h"

namespace hostsim {

// The id comes from the shared id source, so it cannot collide with other host objects created
// through ids_.
ObjectId StyleStore::NewDictionary()
{
    const ObjectId id = ids_.NewObjectId();
    dictionaries.emplace(id, LiveDictionary{});
    return id;
}

// Unknown ids are ignored silently.
void StyleStore::RetainDictionary(ObjectId id)
{
    auto it = dictionaries.find(id);
    if (it != dictionaries.end()) ++it->second.refCount;
}

// Answers false only for an unknown id, and true even when the dictionary survives.
bool StyleStore::ReleaseDictionary(ObjectId id)
{
    auto it = dictionaries.find(id);
    if (it == dictionaries.end()) return false;
    if (--it->second.refCount > 0) return true;
    // Nested dictionary ids are collected before the erase, because the entries die with the
    // dictionary; each nested one is then released recursively.
    std::vector<ObjectId> held;
    for (const auto& [key, entry] : it->second.entries) {
        if (entry.kind == EffectValue::Kind::Dictionary && entry.dictionary != 0)
            held.push_back(entry.dictionary);
    }
    dictionaries.erase(it);
    for (ObjectId h : held) ReleaseDictionary(h);
    return true;
}

// Deep copy: nested dictionaries are expanded into their own entries. An unknown id gives an empty
// result.
EffectEntries StyleStore::Snapshot(ObjectId dictionary) const
{
    EffectEntries out;
    auto it = dictionaries.find(dictionary);
    if (it == dictionaries.end()) return out;
    for (const auto& [key, entry] : it->second.entries) {
        EffectValue v;
        v.kind = entry.kind;
        v.stroke = entry.stroke;
        v.arrowheads = entry.arrowheads;
        if (entry.kind == EffectValue::Kind::Dictionary) v.entries = Snapshot(entry.dictionary);
        out.emplace_back(key, std::move(v));
    }
    return out;
}

ObjectId StyleStore::Instantiate(const EffectEntries& values)
{
    // The outer id is taken first, so nested dictionaries get later ids.
    const ObjectId id = NewDictionary();
    std::vector<std::pair<std::string, LiveEntry>> live;
    for (const auto& [key, v] : values) {
        LiveEntry e;
        e.kind = v.kind;
        e.stroke = v.stroke;
        e.arrowheads = v.arrowheads;
        if (v.kind == EffectValue::Kind::Dictionary) e.dictionary = Instantiate(v.entries);
        live.emplace_back(key, e);
    }
    // The outer dictionary is looked up again by id here, because the recursive Instantiate calls
    // insert into dictionaries while the loop runs.
    dictionaries[id].entries = std::move(live);
    return id;
}

// Linear search; ids are the 1-based position in keys, so 0 is never returned. Example: "a" gives
// 1, then "b" gives 2, then "a" again gives 1.
ObjectId StyleStore::KeyId(const std::string& name)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == name) return i + 1;
    }
    keys.push_back(name);
    return keys.size();
}

}  // namespace hostsim
