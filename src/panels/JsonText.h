#pragma once
// The JSON text of the outgoing panel messages, written by hand field by field without any
// whitespace. Keys are the program's own identifiers and are written verbatim; texts are
// escaped. Integer fields travel as quoted digits, array elements as bare numbers or quoted
// texts. Numbers are written with a full stop as the decimal point whatever the process locale,
// and a value that is not finite is written as 0 wherever it would stand bare.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text up to its end or its first zero byte, made a valid JSON string body: each invalid
// UTF-8 sequence (one per maximal invalid part) becomes U+FFFD; then backslash, double quote,
// line feed and carriage return become \\, \", \n and \r, and every other byte below 0x20 becomes
// \u00xx (lower-case hex). Every other byte is copied, so UTF-8 text such as Korean passes
// through unchanged.
std::string EscapeJson(std::string_view text);

// A double quote, EscapeJson of text, a double quote.
std::string QuoteJsonString(std::string_view text);

// "key":"escaped value", followed by "," when withComma is set.
std::string MakeJsonStringField(std::string_view key, std::string_view value, bool withComma);

// "key":"digits" with the value as "%d" writes it (a minus sign for a negative value), followed
// by "," when withComma is set.
std::string MakeJsonIntField(std::string_view key, int32_t value, bool withComma);

// n as "%d" writes it.
std::string FormatInt(int32_t n);

// x as a bare fixed number with four decimals ("%.4f"): 3 is "3.0000". A value that is not
// finite is written "0.0000".
std::string FormatFixed4(double x);

// x as a bare real the way a default text stream writes it: at most six significant digits,
// trailing zeros dropped, an exponent for very large or small values (4 is "4", 0.25 is "0.25",
// 1234567 is "1.23457e+06"). A value that is not finite is written "0".
std::string FormatGeneralReal(double x);

// A panel message being written: "{", the string field "messageType" and the integer field
// "vantoVersion" with the plug-in's version number, then each added field after a ","; Close
// adds the closing "}" and hands the text over.
class JsonMessageText {
public:
    explicit JsonMessageText(std::string_view messageType);
    // Appends one field as written ("key":value, without a comma).
    void Add(const std::string& field);
    std::string Close() &&;

private:
    std::string text_ = "{";
};

// The key as a quoted element, a colon and the elements, each already written, as an array.
std::string JsonArrayField(std::string_view key, const std::vector<std::string>& elements);
