#pragma once
// A small, forgiving XML reader: one NUL-terminated text becomes a tree of element and text
// nodes. It accepts what typeset-formula SVG uses (elements with attributes, self-closing
// elements, text between tags, a leading declaration) and builds whatever tree it can from
// anything else. Tags are not matched against each other, entities are not decoded, nothing is
// validated and nothing is reported.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Any node; also the class of the root, which stands for the whole document.
struct DocumentData {
    // Node kinds.
    static constexpr int32_t kDocument = -1;
    static constexpr int32_t kElement = 0;
    static constexpr int32_t kText = 1;

    DocumentData* parent = nullptr;                       // null for the root
    std::vector<std::unique_ptr<DocumentData>> children;  // in document order
    DocumentData* prevSibling = nullptr;                  // neighbours in the parent's children
    DocumentData* nextSibling = nullptr;
    int32_t kind = kDocument;
    // Empty after reading; free for the tree's user.
    std::string scratch;

    DocumentData() = default;
    DocumentData(const DocumentData&) = delete;
    DocumentData& operator=(const DocumentData&) = delete;
    // Destroys the whole subtree without recursion, so any depth of nesting is safe.
    virtual ~DocumentData();

protected:
    explicit DocumentData(int32_t nodeKind) : kind(nodeKind) {}
};

// An attribute's value: the text between its quotes (or the unquoted run), undecoded.
struct XmlAttrValue {
    std::string text;
};

// An element.
struct XMLData : DocumentData {
    // The name as read; empty when the tag does not start with a letter.
    std::string tagName;
    // One entry per distinct attribute name; a repeated attribute keeps its last value.
    std::map<std::string, XmlAttrValue, std::less<>> attributes;

    XMLData() : DocumentData(kElement) {}
    // The value of the attribute, or null when the element does not have it.
    const std::string* Attribute(std::string_view name) const;
};

// A run of text between tags, or a whole "<?...>" or "<!...>" construct, undecoded.
struct StringData : DocumentData {
    std::string text;

    StringData() : DocumentData(kText) {}
};

// Name characters: the first must be an ASCII letter; after it letters, digits, '_', '-' and
// '.'; attribute names also take ':' after the first character ("xlink:href").
bool IsXmlTagNameChar(char ch, bool first);
bool IsXmlAttrNameChar(char ch, bool first);

// Reads text (NUL-terminated; null reads as empty) into a new tree whose root (kind
// kDocument) is stored in root. Reading never goes past the NUL:
// - a closing tag closes the innermost open element whatever it names, and is ignored when no
//   element is open; elements still open at the end stay as they are;
// - "<?...>" and "<!...>" (comment "<!--...-->", CDATA "<![CDATA[...]]>", declaration up to
//   its '>' outside brackets) each become one text node; without their end they run to the
//   end of the text, as does an unterminated quoted value or tag;
// - after the '/' of a self-closing tag, further attributes of that tag are dropped;
// - a character inside a tag that can neither start an attribute nor end the tag is skipped.
void ParseXmlDocument(std::unique_ptr<DocumentData>& root, const char* text);
