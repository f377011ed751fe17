/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, fixed at 949 (iconv's CP949). UTF-8
 * and UTF-16 are converted by hand, turning each malformed sequence or unpaired surrogate into
 * U+FFFD. The ANSI directions go through UTF-16 and per-thread iconv descriptors, with pure ASCII
 * copied straight through; undecodable bytes become U+FFFD and unencodable characters '?'.
 * ConvertUtf8ToUtf16 follows the size-then-fill pattern of MultiByteToWideChar, and the harness
 * can make either pass fail.
 */
#include "platform/CodePage.h"

#include <iconv.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/Control.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr const char* kAnsiCharset = "CP949";
constexpr const char* kUtf16Charset =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Encodes a code point up to U+10FFFF; above U+FFFF it writes a surrogate pair, so U+1F600 gives
// 0xD83D 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Its only caller passes no surrogates and nothing above U+10FFFF, so each value fits one of the
// four length classes; U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
public:
    // iconv_open answers (iconv_t)-1 when it cannot open the pair. Valid reports this, and the
    // callers then fall back to '?' output.
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the input, handing each failure at the current input position to onError,
    // which appends its replacement to out and returns how many input bytes to skip (>= 1).
    template <typename OnError>
    void Run(std::string_view input, std::string& out, OnError onError)
    {
        // Resets any shift state left by an earlier call, since the descriptor is reused on this
        // thread.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, sizeof buffer - outLeft);
            // E2BIG only means the 4096-byte buffer filled. What was produced is kept, and the
            // loop continues with an empty buffer.
            if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ (bad or unmappable input) or EINVAL (truncated at the end).
            std::size_t skip = onError(std::string_view(in, inLeft), out);
            // The skip is clamped so that a handler asking for more than is left ends the input
            // instead of running past it.
            if (skip > inLeft) skip = inLeft;
            in += skip;
            inLeft -= skip;
            // Resets the state after the skip so the next byte is converted as a fresh start.
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
    }

private:
    iconv_t handle_;
};

Converter& AnsiDecoder()
{
    // Each thread gets its own descriptor because an iconv descriptor carries conversion state.
    thread_local Converter converter(kUtf16Charset, kAnsiCharset);
    return converter;
}

Converter& AnsiEncoder()
{
    thread_local Converter converter(kAnsiCharset, kUtf16Charset);
    return converter;
}

std::u16string BytesToUtf16(const std::string& bytes)
{
    // Reassembles native-order UTF-16 units from iconv's bytes; an odd trailing byte is dropped.
    std::u16string out(bytes.size() / 2, u'\0');
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// The tag characters U+E0000-U+E007F as surrogate pairs: a high surrogate and the low ones
// up to this.
constexpr char16_t kTagHighSurrogate = 0xDB40;
constexpr char16_t kLastTagLowSurrogate = 0xDC7F;

// Unpaired surrogates replaced, so that iconv only meets well-formed UTF-16; the tag characters
// replaced too, since iconv drops them without a word where every other character the code page
// lacks fails the conversion (and becomes the default character).
std::u16string WellFormed(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A tag pair becomes one U+FFFD, which the encoder later turns into '?' like any other
            // unmappable character.
            if (u == kTagHighSurrogate && text[i + 1] <= kLastTagLowSurrogate) {
                out.push_back(static_cast<char16_t>(kReplacement));
                ++i;
                continue;
            }
            out.push_back(u);
            out.push_back(text[++i]);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back(static_cast<char16_t>(kReplacement));
        } else {
            out.push_back(u);
        }
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (which excludes overlong forms,
        // surrogates and values above U+10FFFF).
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t cp = 0;
        // The lead byte sets the length and the payload bits already in cp. For E0, ED, F0 and F4
        // it also narrows the second byte's range. C0, C1, F5-FF and lone continuation bytes leave
        // length 0.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b == 0xE0) {
            length = 3;
            low = 0xA0;
            cp = 0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            length = 3;
            cp = b & 0x0F;
        } else if (b == 0xED) {
            length = 3;
            high = 0x9F;
            cp = 0x0D;
        } else if (b == 0xF0) {
            length = 4;
            low = 0x90;
            cp = 0;
        } else if (b >= 0xF1 && b <= 0xF3) {
            length = 4;
            cp = b & 0x07;
        } else if (b == 0xF4) {
            length = 4;
            high = 0x8F;
            cp = 4;
        }
        // An invalid lead byte costs one U+FFFD and one byte.
        if (length == 0) {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < length; ++k) {
            if (i + k >= n) break;
            unsigned char c = s[i + k];
            unsigned char lo = k == 1 ? low : 0x80;
            unsigned char hi = k == 1 ? high : 0xBF;
            if (c < lo || c > hi) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Decoding resumes at the offending byte. E2 82 41 yields U+FFFD then 'A'. E0 80 yields
        // two U+FFFD, since 80 is outside E0's A0-BF range and then fails again as a lead byte.
        if (k < length) {
            AppendUtf16(out, kReplacement);  // the maximal valid prefix counts as one
            i += k;
            continue;
        }
        AppendUtf16(out, cp);
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one is combined, so 0xD83D 0xDE00 gives 0x1F600;
            // any other surrogate becomes U+FFFD.
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::u16string AnsiCodePageToUtf16(std::string_view ansi)
{
    // ASCII bytes mean the same in the code page, so they are widened unit by unit without iconv.
    if (IsAscii(ansi)) return std::u16string(ansi.begin(), ansi.end());
    Converter& decoder = AnsiDecoder();
    // Without a usable descriptor each byte becomes '?', so the unit count equals the byte count.
    if (!decoder.Valid()) return Utf8ToUtf16(std::string(ansi.size(), '?'));
    std::string bytes;
    bytes.reserve(ansi.size() * 2);
    // Each undecodable position adds one native-order U+FFFD and skips one byte, so a double-byte
    // character cut off at the end costs one replacement.
    decoder.Run(ansi, bytes, [](std::string_view, std::string& out) {
        char16_t replacement = static_cast<char16_t>(kReplacement);
        out.append(reinterpret_cast<const char*>(&replacement), sizeof replacement);
        return std::size_t{1};
    });
    return BytesToUtf16(bytes);
}

std::string Utf16ToAnsiCodePage(std::u16string_view utf16)
{
    bool ascii = true;
    for (char16_t u : utf16) {
        if (u >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return std::string(utf16.begin(), utf16.end());

    // Cleaning first keeps iconv from failing on lone surrogates and from dropping tag characters
    // unseen.
    std::u16string clean = WellFormed(utf16);
    Converter& encoder = AnsiEncoder();
    std::string out;
    if (!encoder.Valid()) {
        // The fallback keeps ASCII and writes '?' for each other unit, so a surrogate pair gives
        // two.
        for (char16_t u : clean) out.push_back(u < 0x80 ? static_cast<char>(u) : '?');
        return out;
    }
    out.reserve(clean.size() * 2);
    std::string_view input(reinterpret_cast<const char*>(clean.data()), clean.size() * 2);
    // An unmappable character writes one '?' and skips its input bytes: 4 for a surrogate pair
    // (WellFormed guarantees the low half follows) and 2 otherwise.
    encoder.Run(input, out, [](std::string_view rest, std::string& out) {
        out.push_back('?');
        char16_t first;
        std::memcpy(&first, rest.data(), sizeof first);
        return std::size_t{first >= 0xD800 && first <= 0xDBFF ? 4u : 2u};
    });
    return out;
}

std::string AnsiCodePageToUtf8(std::string_view ansi)
{
    if (IsAscii(ansi)) return std::string(ansi);
    return Utf16ToUtf8(AnsiCodePageToUtf16(ansi));
}

std::string Utf8ToAnsiCodePage(std::string_view utf8)
{
    // ASCII-only input is the same in both encodings and is returned unchanged.
    if (IsAscii(utf8)) return std::string(utf8);
    return Utf16ToAnsiCodePage(Utf8ToUtf16(utf8));
}

namespace {

// The pass (1 size, 2 conversion) that is to fail, and the error it reports.
std::atomic<int> gConversionFaultPass{0};
std::atomic<unsigned> gConversionFaultCode{0};

constexpr unsigned kErrorInsufficientBuffer = 122;
constexpr unsigned kErrorInvalidParameter = 87;

}  // namespace

// A null buffer asks for the needed unit count, and a buffer of units is then filled. 0 means
// failure with the reason in *error, except for empty input, which answers 0 and leaves *error
// untouched.
int ConvertUtf8ToUtf16(std::string_view utf8, char16_t* buffer, int units, unsigned* error)
{
    const int pass = buffer == nullptr ? 1 : 2;
    auto fail = [&](unsigned code) {
        if (error != nullptr) *error = code;
        return 0;
    };
    // An injected fault fails only its own pass. For example, pass 2 with code 122 lets the size
    // query succeed and makes the fill fail.
    if (gConversionFaultPass.load() == pass) return fail(gConversionFaultCode.load());
    if (utf8.empty()) return 0;
    // Input of more than INT_MAX bytes, or a negative buffer size, is rejected as an invalid
    // parameter before any conversion.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) || units < 0)
        return fail(kErrorInvalidParameter);
    const std::u16string wide = Utf8ToUtf16(utf8);
    if (buffer == nullptr) return static_cast<int>(wide.size());
    // The buffer must hold all units or nothing is written; no terminator is appended.
    if (static_cast<std::size_t>(units) < wide.size()) return fail(kErrorInsufficientBuffer);
    std::copy(wide.begin(), wide.end(), buffer);
    return static_cast<int>(wide.size());
}

namespace control {

// The code is stored before the pass, so a converter that sees the new pass also sees its code.
// Pass 0 turns injection off.
void SetUtf8ConversionFault(int pass, std::uint32_t errorCode)
{
    gConversionFaultCode.store(errorCode);
    gConversionFaultPass.store(pass);
}

}  // namespace control

// Matches kAnsiCharset, the charset iconv is opened with.
int GetAnsiCodePage() { return 949; }

}  // namespace platform
