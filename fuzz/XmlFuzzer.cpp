// The XML reader: any text becomes a tree whose links hold together, whose names are names and
// which holds nothing from past the first NUL, whatever the nesting.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "formula/XmlReader.h"

namespace {

// True when each character passes isNameChar, which is told whether the character is the first; an
// empty name passes, so attribute names are checked separately for being non-empty.
bool IsName(std::string_view name, bool (*isNameChar)(char, bool))
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!isNameChar(name[i], i == 0)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // For example, "ab\0cd" gives 2; this is the most text the tree may hold.
    const std::size_t read = std::string_view(text.c_str()).size();  // up to the first NUL
    std::unique_ptr<DocumentData> root;
    ParseXmlDocument(root, text.c_str());
    // The && short-circuits, so a null root aborts without being dereferenced.
    fuzz::Check(root != nullptr && root->kind == DocumentData::kDocument && root->parent == nullptr,
                "the root stands for the document");

    std::size_t textBytes = 0;
    // A depth-first walk with an explicit stack, so deep nesting in the input cannot overflow the
    // checker's own call stack.
    std::vector<const DocumentData*> pending{root.get()};
    while (!pending.empty()) {
        const DocumentData* node = pending.back();
        pending.pop_back();
        // previous trails one child behind, so each child's prevSibling and the prior child's
        // nextSibling are checked against each other.
        const DocumentData* previous = nullptr;
        for (const auto& child : node->children) {
            fuzz::Check(child != nullptr && child->parent == node, "a child knows its parent");
            fuzz::Check(child->prevSibling == previous, "siblings are linked in order");
            if (previous != nullptr) {
                fuzz::Check(previous->nextSibling == child.get(), "siblings are linked in order");
            }
            previous = child.get();
            pending.push_back(child.get());
        }
        if (previous != nullptr) fuzz::Check(previous->nextSibling == nullptr, "the last has none");
        fuzz::Check(node->scratch.empty(), "scratch is left to the tree's user");
        if (node->kind == DocumentData::kText) {
            // The downcast follows the kind: kText nodes are StringData and kElement nodes are
            // XMLData.
            const std::string& t = static_cast<const StringData*>(node)->text;
            fuzz::Check(t.find('\0') == std::string::npos, "nothing from past the NUL");
            textBytes += t.size();
            fuzz::Check(node->children.empty(), "text has no children");
        } else if (node->kind == DocumentData::kElement) {
            const auto* element = static_cast<const XMLData*>(node);
            fuzz::Check(IsName(element->tagName, IsXmlTagNameChar), "a tag name is a name");
            for (const auto& [name, value] : element->attributes) {
                fuzz::Check(!name.empty() && IsName(name, IsXmlAttrNameChar),
                            "an attribute name is a name");
                fuzz::Check(value.text.find('\0') == std::string::npos,
                            "nothing from past the NUL");
                textBytes += value.text.size();
            }
            // Texts, attribute values and tag names are summed; attribute names are not counted.
            textBytes += element->tagName.size();
        } else {
            fuzz::Check(node == root.get(), "only the root stands for the document");
        }
    }
    // For example, "<a>x</a>" reads 8 bytes, and its tree holds 2: the tag name "a" and the text
    // "x".
    fuzz::Check(textBytes <= read, "the tree holds no more text than was read");
    return 0;
}
