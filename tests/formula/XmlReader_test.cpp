/*
 * Tests the XML reader. ParseXmlDocument builds a tree under a kDocument root whose elements are
 * XMLData with a tag name and attributes and whose text nodes are StringData. Dump writes a tree
 * as one compact string, so each case in kParseCases compares a whole tree at once, and
 * ParseAndDump gives the parser an exact-size heap copy of its input. The other tests check
 * stopping at the NUL and on a null input, the parent and sibling links, very deep nesting, and
 * the name-character predicates.
 */
#include "formula/XmlReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Escape(const std::string& text)
{
    std::string out;
    // Writes a newline as the two characters backslash and n, so text nodes of whitespace stay
    // visible on one line of an expected tree.
    for (const char ch : text) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    return out;
}

// A compact notation of a tree: an element as name[attr=value;...](children), a text node in
// single quotes, siblings separated by a space.
std::string Dump(const DocumentData& node)
{
    std::string out;
    // The casts rely on kind: a kText node is a StringData and a kElement node an XMLData.
    if (node.kind == DocumentData::kText) {
        return "'" + Escape(static_cast<const StringData&>(node).text) + "'";
    }
    if (node.kind == DocumentData::kElement) {
        const auto& element = static_cast<const XMLData&>(node);
        out = element.tagName;
        if (!element.attributes.empty()) {
            out += "[";
            // Attributes come out in the container's order; the expected trees show them in name
            // order, not as written ("use[x=1;xlink:href=#a]").
            for (const auto& [name, value] : element.attributes) {
                // A separator before every attribute but the first, which is found by the '[' just
                // written.
                if (out.back() != '[') out += ";";
                out += name + "=" + Escape(value.text);
            }
            out += "]";
        }
    }
    std::string children;
    for (const auto& child : node.children) {
        if (!children.empty()) children += " ";
        children += Dump(*child);
    }
    // The root has no name and dumps as its children alone, so two top-level nodes give "a b".
    if (node.kind == DocumentData::kDocument) return children;
    // An element with no children is written without parentheses.
    return children.empty() ? out : out + "(" + children + ")";
}

// Parses text from a heap copy of exactly its size, so that a read past the NUL is a
// sanitizer report.
std::string ParseAndDump(const std::string& text)
{
    const auto copy = std::make_unique<char[]>(text.size() + 1);
    // The copy includes the terminating NUL, which ends the parser's input.
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    std::unique_ptr<DocumentData> root;
    ParseXmlDocument(root, copy.get());
    return Dump(*root);
}

struct ParseCase {
    const char* name;
    std::string text;
    std::string tree;
};

// The reader does not validate: entities stay undecoded, a "<?" or "<!" construct stays one text
// node, mismatched or extra end tags do not fail, and a tag name stops at ':' (so "svg:path"
// becomes the element svg with an attribute path).
const std::vector<ParseCase> kParseCases = {
    {"whitespace between tags is text", "<svg>\n  <g/>\n</svg>", "svg('\\n  ' g '\\n')"},
    {"declaration is one text node", "<?xml version=\"1.0\"?><svg/>",
     "'<?xml version=\"1.0\"?>' svg"},
    {"quotes of both kinds, self-closing, sibling", "<svg><use xlink:href='#a' x=\"1\"/><g/></svg>",
     "svg(use[x=1;xlink:href=#a] g)"},
    {"repeated attribute keeps the last, bare one is empty", "<a x=\"1\" x=\"2\" y>", "a[x=2;y=]"},
    {"unquoted value takes the slash, element stays open", "<a x=1/><b/>", "a[x=1/](b)"},
    {"end tag closes the innermost element whatever it names", "<a><b></a>text", "a(b 'text')"},
    {"entities stay as written", "<t v=\"&amp;&lt;\">&amp;x</t>", "t[v=&amp;&lt;]('&amp;x')"},
    {"text after the last tag", "<a/>tail", "a 'tail'"},
    {"raw < and > inside a quoted value", "<a b=\"x<0>\"/><c/>", "a[b=x<0>] c"},
    {"whitespace inside tags", "< a x = 'y' >", "a[x=y]"},
    {"empty unquoted value", "<a x=>", "a[x=]"},
    {"other quote kind inside a value", "<a x=\"it's\" y='say \"hi\"'/>", "a[x=it's;y=say \"hi\"]"},
    {"UTF-8 passes through",
     "<t>Fl\xC3\xA4"
     "che</t>",
     "t('Fl\xC3\xA4"
     "che')"},
    // A "<!" construct is one text node through its end.
    {"comment holding >", "<!-- c > d --><a/>", "'<!-- c > d -->' a"},
    {"CDATA holding <", "<![CDATA[x<y]]><a/>", "'<![CDATA[x<y]]>' a"},
    {"doctype with an internal subset", "<!DOCTYPE svg [<!ENTITY e \"x\">]><svg/>",
     "'<!DOCTYPE svg [<!ENTITY e \"x\">]>' svg"},
    {"unterminated comment runs to the end", "<!-- open <a/>", "'<!-- open <a/>'"},
    // Closing tags with no open element are ignored.
    {"closing tag at the top", "</x><a/>", "a"},
    {"one closing tag too many", "<r><a></a></a><b/></r>", "r(a) b"},
    // Unterminated constructs run to the end; nothing beyond the NUL is read.
    {"unterminated quote", "<a x=\"1><b/>", "a[x=1><b/>]"},
    {"unterminated tag", "<a x", "a[x=]"},
    {"unterminated closing tag", "<a></a", "a"},
    {"unterminated declaration", "<?xml", "'<?xml'"},
    {"lone <", "<", ""},
    {"text then lone <", "text<", "'text'"},
    // After the '/' of a self-closing tag the tag's attributes are dropped and it closes once.
    {"attribute after self-closing slash", "<a/ x=\"1\"><b/>", "a b"},
    {"two slashes close once", "<r><g//><b/></r>", "r(g b)"},
    // Characters that can neither start an attribute nor end the tag are skipped.
    {"name not starting with a letter", "<1a x=\"1\">", "[a=;x=1]"},
    {"namespace prefix on an element", "<svg:path d=\"M\"/>", "svg[d=M;path=]"},
    {"stray characters in a tag", "<a = \"q\" %x=1>", "a[q=;x=1]"},
};

TEST(XmlReader, ParsesEachCaseIntoItsTree)
{
    for (const ParseCase& c : kParseCases) {
        EXPECT_EQ(ParseAndDump(c.text), c.tree) << c.name;
    }
}

TEST(XmlReader, StopsAtTheNul)
{
    // The array holds an embedded NUL, so the parser must never see "<b/>".
    const char text[] = "<a/>\0<b/>";
    std::unique_ptr<DocumentData> root;
    ParseXmlDocument(root, text);
    EXPECT_EQ(Dump(*root), "a");
    // A null input leaves a root with no children rather than a null root, and replaces the
    // previous tree.
    ParseXmlDocument(root, nullptr);
    EXPECT_TRUE(root->children.empty());
}

TEST(XmlReader, LinksParentsAndSiblings)
{
    std::unique_ptr<DocumentData> root;
    ParseXmlDocument(root, "<r><a/>t<b/></r>");
    ASSERT_EQ(root->children.size(), 1u);
    const DocumentData& r = *root->children[0];
    EXPECT_EQ(r.parent, root.get());
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(root->kind, DocumentData::kDocument);
    ASSERT_EQ(r.children.size(), 3u);
    const DocumentData* a = r.children[0].get();
    const DocumentData* t = r.children[1].get();
    const DocumentData* b = r.children[2].get();
    EXPECT_EQ(a->prevSibling, nullptr);
    EXPECT_EQ(a->nextSibling, t);
    EXPECT_EQ(t->prevSibling, a);
    EXPECT_EQ(t->nextSibling, b);
    EXPECT_EQ(b->prevSibling, t);
    EXPECT_EQ(b->nextSibling, nullptr);
    for (const DocumentData* node : {a, t, b}) {
        EXPECT_EQ(node->parent, &r);
        // No node carries scratch data straight after parsing.
        EXPECT_TRUE(node->scratch.empty());
    }
    EXPECT_EQ(t->kind, DocumentData::kText);
    const auto& element = static_cast<const XMLData&>(*a);
    // Attribute returns null for a name the element lacks.
    EXPECT_EQ(element.Attribute("x"), nullptr);
}

// Parsing and destroying stay off the call stack however deep the nesting, closed or not.
TEST(XmlReader, DeepNestingParsesAndDestroys)
{
    // 100000 levels would exhaust the stack if parsing or destruction recursed per level; the
    // unclosed text checks the same for elements left open at the end.
    constexpr int kDepth = 100000;
    std::string open;
    std::string closed;
    for (int i = 0; i < kDepth; ++i) open += "<g>";
    closed = open;
    for (int i = 0; i < kDepth; ++i) closed += "</g>";
    for (const std::string* text : {&open, &closed}) {
        std::unique_ptr<DocumentData> root;
        ParseXmlDocument(root, text->c_str());
        int depth = 0;
        // The walk is a loop down the first child, asserting exactly one child at each level.
        for (const DocumentData* node = root.get(); !node->children.empty();
             node = node->children[0].get()) {
            ASSERT_EQ(node->children.size(), 1u);
            ++depth;
        }
        EXPECT_EQ(depth, kDepth);
        // The reset destroys the whole chain here, within the test.
        root.reset();
    }
}

TEST(XmlReader, NameCharacters)
{
    struct Row {
        char ch;
        bool tagFirst, tagLater, attrFirst, attrLater;
    };
    // A tag name may start only with a letter and never holds ':', while an attribute name may
    // hold ':' after its first character (as in xlink:href); a byte above 0x7F is not a name
    // character.
    const Row rows[] = {
        {'a', true, true, true, true},     {'Z', true, true, true, true},
        {'0', false, true, false, true},   {'_', false, true, false, true},
        {'-', false, true, false, true},   {'.', false, true, false, true},
        {':', false, false, false, true},  {' ', false, false, false, false},
        {'=', false, false, false, false}, {'\xC3', false, false, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsXmlTagNameChar(row.ch, true), row.tagFirst) << row.ch;
        EXPECT_EQ(IsXmlTagNameChar(row.ch, false), row.tagLater) << row.ch;
        EXPECT_EQ(IsXmlAttrNameChar(row.ch, true), row.attrFirst) << row.ch;
        EXPECT_EQ(IsXmlAttrNameChar(row.ch, false), row.attrLater) << row.ch;
    }
}

}  // namespace
