#pragma once
// The undo journal: every message the host sends opens a new context, and each document keeps
// its state from before its first change in that context, so that the undo suite's
// UndoChanges can put back exactly the changes of the current context.

#include <functional>
#include <map>
#include <string>

#include "hostsim/Model.h"

namespace hostsim {

class UndoJournal {
public:
    // Opens a new context: the changes from here on are the ones Restore takes back.
    void Open();
    // Keeps the document as it is now, unless it was kept already in this context; counts a
    // change.
    void Record(const Document& doc);
    // Puts every document changed in this context back as it was at the context's start (find
    // gives the live document of an id, null when it is gone) and opens a new context.
    void Restore(const std::function<Document*(ObjectId)>& find);
    // The changes recorded in this context.
    int Changes() const { return changes_; }

    std::string undoText;  // the texts last set through the undo suite (UTF-8)
    std::string redoText;

private:
    std::map<ObjectId, Document> saved_;
    int changes_ = 0;
};

}  // namespace hostsim
