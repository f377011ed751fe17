/*
 * Cuts formula text into tokens in one left-to-right pass, then checks a finished token list
 * against the function table and the identifier slots. Tokenizer keeps a stack of bracket levels,
 * and each level counts down the arguments still owed to the last function named on it. That count
 * decides whether digits are read one at a time or as a whole run. Every token passes through
 * Emit, which may instead fold a "^", "_" or "[" into the function token just before it and
 * restart the countdown from the folded name's entry. CheckExprTokens reports each problem it
 * finds through AppendExprMessage.
 */
#include "expression/ExprTokenizer.h"

#include <charconv>
#include <string>

#include "expression/ExprErrors.h"
#include "expression/ExprNode.h"
#include "expression/ExprTables.h"

ExprCharClass ClassifyExprChar(char byte)
{
    // A point counts as a digit, so a run such as "1.2.3" stays one token and ReadExprNumber
    // decides what it means; any byte not listed below, non-ASCII ones included, falls to Other.
    if ((byte >= '0' && byte <= '9') || byte == '.') return ExprCharClass::Number;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return ExprCharClass::Letter;
    switch (byte) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
            return ExprCharClass::Operator;
        case '(':
        case ')':
        case '[':
        case ']':
        case '{':
        case '}':
            return ExprCharClass::Bracket;
        case '\\':
            return ExprCharClass::Backslash;
        case '_':
            return ExprCharClass::Underscore;
        case '\t':
        case '\n':
        case '\r':
        case ' ':
            return ExprCharClass::Space;
        case '\0':
            return ExprCharClass::End;
        default:
            return ExprCharClass::Other;
    }
}

namespace {

// One bracket level: how many arguments of the last function at this level are still to
// come, and whether that function takes braced arguments.
struct TokenLevel {
    // Arguments still owed to the last function named at this level; 0 when none is pending.
    int32_t countdown = 0;
    // Copied from kExprFuncBraced; with it, even the last owed argument is read as a single digit.
    bool braced = false;
};

class Tokenizer {
public:
    Tokenizer(std::string_view text, std::vector<ExprToken>& tokens) : text_(text), tokens_(tokens)
    {}

    // Stops at the text's end, at a NUL byte inside it, or at a trailing backslash; the bracket
    // balance it returns is negative when closings outnumber openings.
    int32_t Run()
    {
        size_t pos = 0;
        for (;;) {
            const char byte = At(pos);
            switch (ClassifyExprChar(byte)) {
                case ExprCharClass::Number:
                    pos = ReadNumber(pos);
                    break;
                case ExprCharClass::Letter:
                    // Each letter is its own identifier token, so "ab" is a then b, and each
                    // counts as one whole argument.
                    Emit(kExprTokenIdentifier, std::string(1, byte));
                    CountArgument();
                    ++pos;
                    break;
                case ExprCharClass::Operator:
                    Emit(kExprTokenOperator, std::string(1, byte));
                    ++pos;
                    break;
                case ExprCharClass::Bracket:
                    ReadBracket(byte);
                    ++pos;
                    break;
                case ExprCharClass::Backslash:
                    if (!ReadBackslash(pos)) return balance_;
                    break;
                case ExprCharClass::Underscore:
                    // A bare "_" is kept as an ignored token so Emit can fold it into a preceding
                    // function whose entry allows it (\log becomes \log_).
                    Emit(kExprTokenIgnored, "_");
                    ++pos;
                    break;
                case ExprCharClass::Space:
                    ++pos;
                    break;
                case ExprCharClass::End:
                    return balance_;
                case ExprCharClass::Other:
                    Emit(kExprTokenUnknown, std::string(1, byte));
                    ++pos;
                    break;
            }
        }
    }

private:
    // Reading past the end gives NUL, so running off the text ends a scan exactly as an embedded
    // NUL byte does.
    char At(size_t pos) const { return pos < text_.size() ? text_[pos] : '\0'; }

    // levels_ starts with a base level that ReadBracket never pops, so back() always exists.
    TokenLevel& Level() { return levels_.back(); }

    // A whole argument has been read at the current level.
    void CountArgument()
    {
        if (Level().countdown > 0) --Level().countdown;
    }

    // The function just named at this level sets how many arguments follow.
    void StartArguments(const ExprFunctionEntry& entry)
    {
        Level().countdown = ExprFunctionArgCount(entry);
        Level().braced = (entry.flags & kExprFuncBraced) != 0;
    }

    size_t ReadNumber(size_t pos)
    {
        TokenLevel& level = Level();
        // Single-digit mode applies with two or more arguments owed, or one owed to a braced
        // function: \frac12 gives "1" (countdown 2 to 1) and then, still braced, "2" (1 to 0). For
        // \log_216 with an unbraced \log_, this gives "2" and then the run "16".
        if (level.countdown > 1 || (level.countdown == 1 && level.braced)) {
            --level.countdown;
            Emit(kExprTokenNumber, std::string(1, At(pos)));
            return pos + 1;
        }
        // Otherwise the whole run of digits and points becomes one number; this branch leaves the
        // countdown unchanged.
        size_t end = pos;
        while (ClassifyExprChar(At(end)) == ExprCharClass::Number) ++end;
        Emit(kExprTokenNumber, std::string(text_.substr(pos, end - pos)));
        return end;
    }

    void ReadBracket(char byte)
    {
        const bool opening = byte == '(' || byte == '{' || byte == '[';
        if (opening) {
            // Emitted before the new level is pushed, so a "[" that Emit folds restarts the
            // countdown on the level where the function name stands.
            Emit(kExprTokenOpen, std::string(1, byte));
            ++balance_;
            // The new level starts with nothing owed, so a function named inside the group counts
            // its arguments only within it.
            levels_.push_back(TokenLevel{});
            return;
        }
        Emit(kExprTokenClose, std::string(1, byte));
        --balance_;
        // A surplus closing leaves the base level in place and counts no argument, but the balance
        // still goes down.
        if (levels_.size() > 1) {
            levels_.pop_back();
            // The closed group was one argument of the level it stands in.
            CountArgument();
        }
    }

    // Returns false when the text ends at the backslash.
    bool ReadBackslash(size_t& pos)
    {
        // A backslash at the very end looks ahead to NUL and reaches the End case.
        const char next = At(pos + 1);
        if (ClassifyExprChar(next) == ExprCharClass::Letter) {
            size_t end = pos + 1;
            while (ClassifyExprChar(At(end)) == ExprCharClass::Letter) ++end;
            // The token text keeps its backslash, as in "\sin"; Emit then looks it up and sets up
            // its arguments.
            Emit(kExprTokenFunction, std::string(text_.substr(pos, end - pos)));
            pos = end;
            return true;
        }
        if (ClassifyExprChar(next) == ExprCharClass::End) {
            Emit(kExprTokenIgnored, "\\");
            return false;
        }
        // A backslash and one non-letter become a single ignored token of both bytes; the second
        // byte is never classified on its own.
        Emit(kExprTokenIgnored, std::string{'\\', next});
        pos += 2;
        return true;
    }

    const ExprFunctionEntry* PreviousFunction() const
    {
        // Only the immediately preceding token is checked, and spaces emit nothing, so "\sin ^2"
        // folds the same as "\sin^2".
        if (tokens_.empty() || tokens_.back().kind != kExprTokenFunction) return nullptr;
        return FindExprFunction(tokens_.back().text);
    }

    // Appends a cut-out token, folding "^", "_" and "[" into a preceding function name.
    void Emit(int32_t kind, std::string text)
    {
        const ExprFunctionEntry* previous = PreviousFunction();
        const bool caretFold = kind == kExprTokenOperator && text == "^" && previous != nullptr &&
                               (previous->flags & kExprFuncFoldCaret) != 0;
        const bool underscoreFold = kind == kExprTokenIgnored && text == "_" &&
                                    previous != nullptr &&
                                    (previous->flags & kExprFuncFoldUnderscore) != 0;
        if (caretFold || underscoreFold) {
            // The "^" or "_" is appended to the name and is not stored as its own token. When the
            // longer name has an entry, its argument count replaces the one the plain name set.
            tokens_.back().text += text;
            if (const ExprFunctionEntry* folded = FindExprFunction(tokens_.back().text))
                StartArguments(*folded);
            return;
        }
        if (kind == kExprTokenOpen && text == "[" && previous != nullptr &&
            (previous->flags & kExprFuncFoldBracket) != 0) {
            // The leading backslash becomes 'n' ("\sqrt" turns into "nsqrt"). Unlike a fold, the
            // "[" token itself is still stored below.
            tokens_.back().text[0] = 'n';
            // The root index and the radicand are both still to come.
            if (const ExprFunctionEntry* renamed = FindExprFunction(tokens_.back().text))
                StartArguments(*renamed);
        } else if (kind == kExprTokenFunction) {
            // An unknown name leaves the level untouched; CheckExprTokens reports it later.
            if (const ExprFunctionEntry* entry = FindExprFunction(text)) {
                if (ExprFunctionArgCount(*entry) == 0)
                    CountArgument();  // \pi is itself one argument
                else
                    StartArguments(*entry);
            }
        }
        tokens_.push_back(ExprToken{kind, std::move(text)});
    }

    std::string_view text_;
    std::vector<ExprToken>& tokens_;
    // The base level covers text outside any bracket.
    std::vector<TokenLevel> levels_{TokenLevel{}};
    int32_t balance_ = 0;
};

}  // namespace

// The tables are filled first because Emit looks names up in them. Tokens are appended after
// whatever the vector already holds, and its last token can take part in a fold.
int32_t TokenizeExpr(std::string_view text, std::vector<ExprToken>& tokens)
{
    InitExprTables();
    return Tokenizer(text, tokens).Run();
}

double* LookupExprIdentifier(ExprVarFlags flags, char letter)
{
    ExprValueSlots& s = gExprValueSlots;
    switch (letter) {
        case 'e':
            return &s.e;
        case 'a':
            return &s.a;
        case 'b':
            return &s.b;
        case 'c':
            return &s.c;
        case 'x':
            return (flags & kExprFlagX) != 0 ? &s.x : nullptr;
        case 't':
            return (flags & kExprFlagT) != 0 ? &s.t : nullptr;
        case 'f':
            return (flags & kExprFlagF) != 0 ? ExprCurveSlot(0, 0) : nullptr;
        case 'g':
            return (flags & kExprFlagG) != 0 ? ExprCurveSlot(1, 0) : nullptr;
        case 'h':
            return (flags & kExprFlagH) != 0 ? ExprCurveSlot(2, 0) : nullptr;
        default:
            return nullptr;
    }
}

bool ReadExprNumber(std::string_view text, double& value)
{
    value = 0.0;
    // Fixed format reads the longest leading decimal and never an exponent.
    const std::errc error =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed).ec;
    if (error == std::errc::result_out_of_range) {
        // Without an exponent only a large integer part overflows; anything else underflows.
        value = 0.0;
        // Too large exactly when the part before the first point has a nonzero digit. "0.000…1"
        // with hundreds of zeros underflows and succeeds with 0, while a 400-digit integer fails.
        return text.substr(0, text.find('.')).find_first_of("123456789") == std::string_view::npos;
    }
    // Any other failure, such as a lone point, reads 0 and still counts as success.
    if (error != std::errc()) value = 0.0;
    return true;
}

namespace {

constexpr std::string_view kUnknownTokenMessage = "Unknown token: %s\n";
constexpr std::string_view kUnknownIdentifierMessage = "Cannot use identirier: %s\n";
constexpr std::string_view kUnknownFunctionMessage = "Unknown function: %s\n";
constexpr std::string_view kNumberTooLargeMessage = "Number is too large: %s\n";

// A number's text for a message: whole up to 32 bytes, else its first 32 and "...".
std::string NumberForMessage(const std::string& text)
{
    constexpr size_t kShown = 32;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

}  // namespace

bool CheckExprTokens(const std::vector<ExprToken>& tokens, ExprNode& root)
{
    if (tokens.empty()) return false;
    bool ok = true;
    // Letters seen before the first x or t, checked once the flags are final; the pointers stay
    // valid because the list is const here.
    std::vector<const ExprToken*> waiting;
    // Every token is examined, so one call reports all problems instead of stopping at the first.
    for (const ExprToken& token : tokens) {
        switch (token.kind) {
            case kExprTokenUnknown:
                AppendExprMessage(kUnknownTokenMessage, token.text);
                ok = false;
                break;
            case kExprTokenIdentifier:
                // Flags of 0 mean the caller left them open and no x or t has appeared yet. The
                // first of those fixes them, so the later t in "x+t" finds no slot and is
                // reported.
                if (root.flags == 0) {
                    if (token.text == "x")
                        root.flags = kExprFlagFormula | kExprFlagX;
                    else if (token.text == "t")
                        root.flags = kExprFlagFormula | kExprFlagT;
                    else
                        waiting.push_back(&token);
                } else if (LookupExprIdentifier(root.flags, token.text[0]) == nullptr) {
                    AppendExprMessage(kUnknownIdentifierMessage, token.text);
                    ok = false;
                }
                break;
            case kExprTokenNumber: {
                double value = 0;
                // The value itself is discarded; only the too-large test matters here.
                if (!ReadExprNumber(token.text, value)) {
                    AppendExprMessage(kNumberTooLargeMessage, NumberForMessage(token.text));
                    ok = false;
                }
                break;
            }
            case kExprTokenFunction:
                if (FindExprFunction(token.text) == nullptr) {
                    AppendExprMessage(kUnknownFunctionMessage, token.text);
                    ok = false;
                }
                break;
            default:
                break;
        }
    }
    // With neither x nor t present, only e, a, b and c have slots, and the waiting letters are
    // judged against that.
    if (root.flags == 0) root.flags = kExprFlagFormula;
    // Waiting letters are reported after every other message, in the order they appeared.
    for (const ExprToken* token : waiting) {
        if (LookupExprIdentifier(root.flags, token->text[0]) == nullptr) {
            AppendExprMessage(kUnknownIdentifierMessage, token->text);
            ok = false;
        }
    }
    return ok;
}
