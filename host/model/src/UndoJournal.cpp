/*
 * Keeps a copy of each document as first recorded since Open; Restore writes those copies back
 * through find and opens afresh.
 */
#include "hostsim/UndoJournal.h"

namespace hostsim {

void UndoJournal::Open()
{
    saved_.clear();
    changes_ = 0;
}

void UndoJournal::Record(const Document& doc)
{
    ++changes_;
    if (saved_.find(doc.id) == saved_.end()) saved_.emplace(doc.id, doc);
}

void UndoJournal::Restore(const std::function<Document*(ObjectId)>& find)
{
    for (auto& [id, saved] : saved_) {
        if (Document* doc = find(id)) *doc = saved;
    }
    Open();
}

}  // namespace hostsim
