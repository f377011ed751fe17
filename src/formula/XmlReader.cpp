/*
 * Builds the node tree declared in XmlReader.h in one forward pass over the text. XmlParser keeps
 * a cursor pos_ and head_, the node that receives new children. ReadElement appends an element and
 * makes it head_; a closing tag or a self-closing '/' moves head_ back to its parent; every other
 * construct becomes a StringData appended to head_. Append links each node to its parent and
 * previous sibling as the parent takes ownership. The destructor flattens the tree into a work
 * list, so nesting depth never becomes call depth.
 */
#include "formula/XmlReader.h"

#include <cstring>
#include <string_view>
#include <utility>

DocumentData::~DocumentData()
{
    // Each node gives its children to the work list before it dies, so no destructor below
    // this one finds a child and the depth of the tree never reaches the call stack.
    std::vector<std::unique_ptr<DocumentData>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<DocumentData> node = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<DocumentData>& child : node->children) {
            pending.push_back(std::move(child));
        }
        // The moves leave null slots; without this clear, node's own destructor would move those
        // nulls into its work list and dereference them.
        node->children.clear();
    }
}

const std::string* XMLData::Attribute(std::string_view name) const
{
    // Looking up by string_view works because the map uses std::less<>, so no std::string is built
    // for the search.
    const auto found = attributes.find(name);
    return found == attributes.end() ? nullptr : &found->second.text;
}

namespace {

bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool IsXmlSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// One reading of one text; positions never reach past the terminating NUL.
class XmlParser {
public:
    // head_ starts at the root, so text before the first element, and anything after closing tags
    // that outnumber the open elements, lands under the root.
    XmlParser(std::string_view text, DocumentData& root) : text_(text), head_(&root), root_(&root)
    {}

    void Run()
    {
        // Each turn consumes at least one character: ReadTag moves past the '<', and a text run
        // ends at a later '<' or at the end, so the loop always finishes.
        while (pos_ < text_.size()) {
            if (text_[pos_] == '<') {
                ReadTag();
            } else {
                const std::size_t end = FindOrEnd(pos_, "<");
                AppendText(pos_, end);
                pos_ = end;
            }
        }
    }

private:
    std::size_t FindOrEnd(std::size_t from, std::string_view what) const
    {
        const std::size_t found = text_.find(what, from);
        return found == std::string_view::npos ? text_.size() : found;
    }

    // Just past the first occurrence of what at or after from, or the end of the text.
    std::size_t PastOrEnd(std::size_t from, std::string_view what) const
    {
        const std::size_t found = text_.find(what, from);
        return found == std::string_view::npos ? text_.size() : found + what.size();
    }

    void SkipSpace()
    {
        while (pos_ < text_.size() && IsXmlSpace(text_[pos_])) ++pos_;
    }

    void Append(std::unique_ptr<DocumentData> node)
    {
        node->parent = head_;
        if (!head_->children.empty()) {
            DocumentData* last = head_->children.back().get();
            node->prevSibling = last;
            last->nextSibling = node.get();
        }
        head_->children.push_back(std::move(node));
    }

    void AppendText(std::size_t begin, std::size_t end)
    {
        auto node = std::make_unique<StringData>();
        node->text.assign(text_.substr(begin, end - begin));
        Append(std::move(node));
    }

    // The end of a "<!" construct whose '!' is at bang: a comment through "-->", a CDATA
    // section through "]]>", anything else through the first '>' outside square brackets.
    std::size_t DeclarationEnd(std::size_t bang) const
    {
        const std::string_view rest = text_.substr(bang);
        // The search starts after "!--", so in "<!-->" the comment's own dashes do not end it, and
        // it runs on to a later "-->".
        if (rest.starts_with("!--")) return PastOrEnd(bang + 3, "-->");
        if (rest.starts_with("![CDATA[")) return PastOrEnd(bang + 8, "]]>");
        // Brackets nest for an internal subset: in <!DOCTYPE x [<!ENTITY a 'b'>]> the '>' inside
        // [...] is passed at depth 1, and the final one ends the construct.
        int depth = 0;
        for (std::size_t at = bang + 1; at < text_.size(); ++at) {
            const char ch = text_[at];
            if (ch == '[') {
                ++depth;
            } else if (ch == ']' && depth > 0) {
                --depth;
            } else if (ch == '>' && depth == 0) {
                return at + 1;
            }
        }
        return text_.size();
    }

    // pos_ is at a '<'.
    void ReadTag()
    {
        // tagStart keeps the '<', so the text node for "<?...>" or "<!...>" holds the whole
        // construct.
        const std::size_t tagStart = pos_;
        ++pos_;
        // Whitespace after '<' is skipped, so "< /a>" still closes and "< b>" opens b; a '<'
        // followed only by whitespace at the end adds nothing.
        SkipSpace();
        if (pos_ >= text_.size()) return;
        switch (text_[pos_]) {
            case '/':
                // Whatever the tag names, it closes the innermost open element, if any.
                if (head_ != root_) head_ = head_->parent;
                pos_ = PastOrEnd(pos_, ">");
                return;
            case '?': {
                const std::size_t end = PastOrEnd(pos_, ">");
                AppendText(tagStart, end);
                pos_ = end;
                return;
            }
            case '!': {
                const std::size_t end = DeclarationEnd(pos_);
                AppendText(tagStart, end);
                pos_ = end;
                return;
            }
            default:
                ReadElement();
        }
    }

    void ReadElement()
    {
        auto node = std::make_unique<XMLData>();
        XMLData* element = node.get();
        const std::size_t nameStart = pos_;
        while (pos_ < text_.size() && IsXmlTagNameChar(text_[pos_], pos_ == nameStart)) ++pos_;
        element->tagName.assign(text_.substr(nameStart, pos_ - nameStart));
        // The element is appended under the current head_ before it becomes head_ and the parent
        // of what follows.
        Append(std::move(node));
        head_ = element;

        bool closed = false;  // after a '/', attributes of this tag are dropped
        while (true) {
            SkipSpace();
            if (pos_ >= text_.size()) return;
            const char ch = text_[pos_];
            if (ch == '/') {
                // head_ moves back only on the first '/', so "<a//>" does not also close a's
                // parent.
                if (!closed) head_ = element->parent;
                closed = true;
                ++pos_;
            } else if (ch == '>') {
                ++pos_;
                return;
            } else if (IsXmlAttrNameChar(ch, true)) {
                ReadAttribute(closed ? nullptr : element);
            } else {
                // Any other character, such as a stray quote or '=', is skipped one at a time,
                // which keeps the loop advancing.
                ++pos_;
            }
        }
    }

    // Reads one attribute at pos_ into element (or nowhere when element is null).
    void ReadAttribute(XMLData* element)
    {
        const std::size_t nameStart = pos_;
        while (pos_ < text_.size() && IsXmlAttrNameChar(text_[pos_], pos_ == nameStart)) ++pos_;
        const std::string_view name = text_.substr(nameStart, pos_ - nameStart);
        std::string_view value;
        // Spaces around '=' are allowed; a name with no '=' gets an empty value.
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == '=') {
            ++pos_;
            SkipSpace();
            if (pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\'')) {
                // The one-character NUL-terminated string makes FindOrEnd look only for the same
                // quote kind, so in a="it's" the apostrophe does not end the value.
                const char quote[] = {text_[pos_], '\0'};
                const std::size_t begin = pos_ + 1;
                const std::size_t end = FindOrEnd(begin, quote);
                value = text_.substr(begin, end - begin);
                pos_ = end < text_.size() ? end + 1 : end;
            } else {
                const std::size_t begin = pos_;
                // An unquoted value ends only at whitespace or '>', so in <a b=c/> the value is
                // "c/" and that '/' does not close the tag.
                while (pos_ < text_.size() && !IsXmlSpace(text_[pos_]) && text_[pos_] != '>') {
                    ++pos_;
                }
                value = text_.substr(begin, pos_ - begin);
            }
        }
        if (element != nullptr) {
            element->attributes[std::string(name)].text.assign(value);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    DocumentData* head_;
    DocumentData* root_;
};

}  // namespace

// Only ASCII is accepted; a byte of a UTF-8 name falls outside every range and ends the name.
bool IsXmlTagNameChar(char ch, bool first)
{
    if (IsAsciiLetter(ch)) return true;
    if (first) return false;
    return (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
}

bool IsXmlAttrNameChar(char ch, bool first)
{
    // ':' is refused as the first character and in tag names, so "<svg:g>" reads as tag "svg",
    // then ':' is skipped and "g" becomes an attribute.
    return IsXmlTagNameChar(ch, first) || (!first && ch == ':');
}

void ParseXmlDocument(std::unique_ptr<DocumentData>& root, const char* text)
{
    root = std::make_unique<DocumentData>();
    // A null text still leaves an empty root, so the caller always gets a tree.
    if (text == nullptr) return;
    XmlParser(std::string_view(text, std::strlen(text)), *root).Run();
}
