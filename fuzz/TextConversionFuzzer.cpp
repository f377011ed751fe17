// Text conversion both ways. UTF-8 to the code page: the text converts character by character
// (the whole text gives the pieces of its characters one after another), and each character
// becomes either the one code-page character that reads back as a single character or "?".
// Any bytes to UTF-8: the result is well-formed UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "hostaccess/TextConversion.h"
#include "platform/CodePage.h"

namespace {

// The character of the UTF-16 text at position i, which moves past it: a surrogate pair or one
// unit (an ill-formed UTF-8 sequence has become one U+FFFD).
std::u16string NextCharacter(const std::u16string& text, std::size_t& i)
{
    const std::size_t length =
        text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
    std::u16string character = text.substr(i, length);
    i += length;
    return character;
}

void CheckUtf8ToCodePage(const std::string& utf8)
{
    const std::string whole = Utf8ToAnsi(utf8);
    const std::u16string units = platform::Utf8ToUtf16(utf8);
    std::string pieces;
    for (std::size_t i = 0; i < units.size();) {
        const std::u16string character = NextCharacter(units, i);
        const std::string piece = platform::Utf16ToAnsiCodePage(character);
        fuzz::Check(!piece.empty(), "every character gives a code-page character or \"?\"");
        if (piece != "?") {
            const std::u16string back = platform::AnsiCodePageToUtf16(piece);
            fuzz::Check(back.size() == 1 || (back.size() == 2 && back[0] >= 0xD800),
                        "a converted character reads back as one character");
            fuzz::Check(back != u"\uFFFD", "a converted character is valid in the code page");
        }
        pieces += piece;
    }
    fuzz::Check(whole == pieces, "the text converts character by character");
    // The zero-terminated form stops at the first zero byte.
    const std::string head = utf8.substr(0, utf8.find('\0'));
    fuzz::Check(Utf8ToAnsiHeap(head.c_str()) == Utf8ToAnsi(head), "both forms agree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckUtf8ToCodePage(bytes);
    // The same bytes taken as code-page text.
    const std::string utf8 = AnsiToUtf8(bytes.c_str());
    fuzz::Check(fuzz::IsValidUtf8(utf8), "code-page text becomes well-formed UTF-8");
    fuzz::Check(fuzz::IsValidUtf8(platform::AnsiCodePageToUtf8(bytes)),
                "code-page bytes with zeros become well-formed UTF-8");
    return 0;
}
