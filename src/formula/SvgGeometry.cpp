/*
 * Turns SVG attribute text into numbers and matrices, and path data into PathCommand steps whose
 * numbers are mapped by a matrix. Path text goes through TokenizePathData, which splits it into
 * one piece per letter. ScanPathCommand reads each piece's letter and numbers, and
 * TransformPathNumbers maps those numbers. PlaceOpeningMove then gives a relative opening "m" the
 * translation it would otherwise miss. ScanPathCommands and TransformPathSteps split this work, so
 * steps scanned once can be mapped later under any matrix. Rect attributes become a mapped corner
 * and a mapped extent.
 */
#include "formula/SvgGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr double kPi = 3.141592653589793;

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The number written in text (sign, digits, point, exponent); 0 when it does not read as a
// finite double.
double ConvertNumber(std::string_view text)
{
    // std::from_chars does not accept a leading '+', so it is dropped here and "+5" reads 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that does not parse, or that overflows (for example "1e400", which from_chars reports
    // as out of range), reads 0.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

// The 2D parts of a matrix.
struct Affine {
    double a, b, c, d, tx, ty;  // x' = a·x + c·y + tx, y' = b·x + d·y + ty
};

Affine AffineOf(const Matrix4& matrix)
{
    // Only the 2D entries are read: row 0 gives a, c and tx, and row 1 gives b, d and ty.
    return {matrix.m[0][0], matrix.m[1][0], matrix.m[0][1],
            matrix.m[1][1], matrix.m[0][3], matrix.m[1][3]};
}

Matrix4 MatrixOf(const Affine& t)
{
    return Matrix4(t.a, t.c, 0, t.tx, t.b, t.d, 0, t.ty, 0, 0, 1, 0);
}

// The arguments of a transform function: pieces separated by whitespace or by one comma
// with optional whitespace around it; an empty piece between two commas reads 0.
std::vector<double> TransformArguments(std::string_view text)
{
    std::vector<double> arguments;
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    // For example, "10,,20" reads 10, 0, 20, and "10," reads 10, 0, because a comma ends the piece
    // before it even when that piece is empty.
    while (pos < text.size()) {
        const std::size_t begin = pos;
        while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != ',') ++pos;
        arguments.push_back(ReadLeadingNumber(text.substr(begin, pos - begin)));
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            while (pos < text.size() && IsSpace(text[pos])) ++pos;
            if (pos == text.size()) arguments.push_back(0);  // a trailing comma
        }
    }
    return arguments;
}

Affine TransformFunction(std::string_view name, const std::vector<double>& args)
{
    const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : 0.0; };
    Affine t{1, 0, 0, 1, 0, 0};
    // The name is the exact text between the end of the previous function and "(". A name this
    // function does not know, or "matrix" with fewer than six numbers, gives the identity.
    if (name == "matrix") {
        if (args.size() >= 6) t = {args[0], args[1], args[2], args[3], args[4], args[5]};
    } else if (name == "translate") {
        t.tx = arg(0);
        t.ty = arg(1);
    } else if (name == "scale") {
        // A scale with no numbers, or with more than two, stays the identity.
        if (args.size() == 1) {
            t.a = t.d = args[0];
        } else if (args.size() == 2) {
            t.a = args[0];
            t.d = args[1];
        }
    } else if (name == "rotate") {
        // About (cx, cy): translate(cx, cy) rotate(angle) translate(-cx, -cy).
        const double r = arg(0) * kPi / 180;
        const double cx = arg(1);
        const double cy = arg(2);
        // Example: rotate(90, 1, 0) gives a = 0, b = 1, c = -1, tx = 1 and ty = -1, so (1, 0) maps
        // to itself, as a rotation about (1, 0) must.
        t = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
        t.tx = cx - t.a * cx - t.c * cy;
        t.ty = cy - t.b * cx - t.d * cy;
    } else if (name == "skewX") {
        t.c = std::tan(arg(0) * kPi / 180);
    } else if (name == "skewY") {
        t.b = std::tan(arg(0) * kPi / 180);
    }
    return t;
}

// The ellipse of radii (rx, ry) turned by phi degrees, mapped by the linear part of t: the
// semi-axes and turn of the image, from the singular value decomposition of
// t · rotation(phi) · diag(rx, ry).
void MapEllipse(const Affine& t, double& rx, double& ry, double& phi)
{
    const double r = phi * kPi / 180;
    const double p = (t.a * std::cos(r) + t.c * std::sin(r)) * rx;
    const double q = (-t.a * std::sin(r) + t.c * std::cos(r)) * ry;
    const double u = (t.b * std::cos(r) + t.d * std::sin(r)) * rx;
    const double s = (-t.b * std::sin(r) + t.d * std::cos(r)) * ry;
    // Example: scale(2, 1) applied to a unit circle with phi 0 gives p = 2 and s = 1, so e = 1.5
    // and f = 0.5. That yields rx = 2, ry = 1 and phi = 0.
    const double e = (p + s) / 2;
    const double f = (p - s) / 2;
    const double g = (u + q) / 2;
    const double h = (u - q) / 2;
    const double sumNorm = std::hypot(e, h);
    const double differenceNorm = std::hypot(f, g);
    rx = sumNorm + differenceNorm;
    // The sum of the norms is never smaller than their difference, so rx ends as the larger
    // semi-axis and ry as the smaller one.
    ry = std::fabs(sumNorm - differenceNorm);
    phi = (std::atan2(g, f) + std::atan2(h, e)) / 2 * 180 / kPi;
}

}  // namespace

double ReadLeadingNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    const std::size_t begin = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    std::size_t digits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) ++digits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) ++digits;
    }
    // At least one digit is needed before or after the point, so "-", "." and "px" read 0.
    if (digits == 0) return 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        // An exponent is taken only when a digit follows the "e" and its optional sign: "1e5"
        // reads 100000, while "2em" reads 2.
        if (exponent < text.size() && IsDigit(text[exponent])) {
            pos = exponent;
            while (pos < text.size() && IsDigit(text[pos])) ++pos;
        }
    }
    return ConvertNumber(text.substr(begin, pos - begin));
}

Matrix4 ParseTransformAttribute(std::string_view text)
{
    Matrix4 matrix;
    std::size_t pos = 0;
    // The functions are multiplied into the matrix in the order they are written. Reading stops at
    // the first function that lacks "(" or ")", keeping those before it.
    while (true) {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        if (pos >= text.size()) break;
        const std::size_t open = text.find('(', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(')', open + 1);
        if (close == std::string_view::npos) break;
        const Affine t =
            TransformFunction(text.substr(pos, open - pos),
                              TransformArguments(text.substr(open + 1, close - open - 1)));
        matrix = matrix.Multiply(MatrixOf(t));
        pos = close + 1;
    }
    return matrix;
}

void TokenizePathData(std::string_view text, std::vector<std::string>& commands)
{
    std::size_t pos = 0;
    while (pos < text.size() && !IsAsciiLetter(text[pos])) ++pos;
    // Example: "M0 0L10 5z" becomes "M0 0", "L10 5" and "z". Text before the first letter is
    // dropped.
    while (pos < text.size()) {
        const std::size_t begin = pos++;
        while (pos < text.size() && !IsAsciiLetter(text[pos])) ++pos;
        commands.emplace_back(text.substr(begin, pos - begin));
    }
}

void ScanPathCommand(std::string_view text, PathCommand& command)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos < text.size() && IsAsciiLetter(text[pos])) {
        command.letter.assign(1, text[pos]);
        ++pos;
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
    } else {
        // A piece with no letter gets this marker. TransformPathNumbers then maps its numbers as
        // absolute pairs.
        command.letter = "#onlyConst";
    }
    // Every number after the first needs a character before it that ends the one before: room
    // for that many (a command of a path holds a few) grows the numbers once.
    command.numbers.reserve(command.numbers.size() +
                            std::min<std::size_t>((text.size() - pos + 1) / 2, 16));
    // States: 0 between numbers, 1 after a sign, 2 in the integer digits, 3 just after the
    // point, 4 in the fraction digits.
    int state = 0;
    std::size_t begin = pos;
    for (; pos <= text.size(); ++pos) {
        const char ch = pos < text.size() ? text[pos] : '\0';
        int next = -1;
        if ((ch == '+' || ch == '-') && state == 0) {
            next = 1;
        } else if (IsDigit(ch)) {
            next = state <= 2 ? 2 : 4;
        } else if (ch == '.' && state <= 2) {
            next = 3;
        }
        // Example: "10-5" reads 10, -5, and "0.5.5" reads 0.5, 0.5. There is no exponent state, so
        // any other character just ends a number and is skipped.
        if (next < 0 && state != 0) {
            // The number ends; the character is looked at again between numbers.
            command.numbers.push_back(ConvertNumber(text.substr(begin, pos - begin)));
            state = 0;
            if (ch == '+' || ch == '-') {
                next = 1;
            } else if (IsDigit(ch)) {
                next = 2;
            } else if (ch == '.') {
                next = 3;
            }
        }
        if (next >= 0) {
            if (state == 0) begin = pos;
            state = next;
        }
    }
}

void TransformPathNumbers(PathCommand& command, const Matrix4& matrix)
{
    const Affine t = AffineOf(matrix);
    std::vector<double>& n = command.numbers;
    const std::string& letter = command.letter;
    if (letter == "H" || letter == "h" || letter == "V" || letter == "v") {
        const bool shifted = letter == "H" || letter == "V";
        const bool horizontal = letter == "H" || letter == "h";
        for (double& value : n) {
            // Only the diagonal entries scale these numbers. Under translate(5, 0) scale(2), H 3
            // becomes 11 while h 3 becomes 6.
            value = horizontal ? t.a * value + (shifted ? t.tx : 0)
                               : t.d * value + (shifted ? t.ty : 0);
        }
        return;
    }
    if (letter == "A" || letter == "a") {
        const bool flip = t.a * t.d - t.b * t.c < 0;
        const bool relative = letter == "a";
        // An incomplete group of fewer than seven trailing numbers is dropped.
        n.resize(n.size() / 7 * 7);
        for (std::size_t i = 0; i < n.size(); i += 7) {
            MapEllipse(t, n[i], n[i + 1], n[i + 2]);
            // A matrix with a negative determinant mirrors the path, which reverses the direction
            // of travel, so the sweep flag is swapped to keep the same arc.
            if (flip) n[i + 4] = std::fabs(n[i + 4] - 1) <= 1e-7 ? 0 : 1;
            const double x = n[i + 5];
            const double y = n[i + 6];
            n[i + 5] = t.a * x + t.c * y + (relative ? 0 : t.tx);
            n[i + 6] = t.b * x + t.d * y + (relative ? 0 : t.ty);
        }
        return;
    }
    const bool relative =
        letter.size() == 1 && std::string_view("mlcsqt").find(letter[0]) != std::string_view::npos;
    // An odd trailing number is dropped. Uppercase letters, and the marker for pieces without a
    // letter, take the translation.
    n.resize(n.size() / 2 * 2);
    for (std::size_t i = 0; i < n.size(); i += 2) {
        const double x = n[i];
        const double y = n[i + 1];
        n[i] = t.a * x + t.c * y + (relative ? 0 : t.tx);
        n[i + 1] = t.b * x + t.d * y + (relative ? 0 : t.ty);
    }
}

void TransformPathCommand(std::string_view text, const Matrix4& matrix, PathCommand& command)
{
    ScanPathCommand(text, command);
    TransformPathNumbers(command, matrix);
}

namespace {

// A relative "m" that opens the steps from first on takes its first pair as a point: the shift
// its direction did not get.
void PlaceOpeningMove(SvgCommandList& list, std::size_t first, const Matrix4& matrix)
{
    // Example: under translate(3, 4), an opening "m 1 2" becomes "m 4 6", the point (1, 2) placed
    // from (0, 0).
    if (list.size() > first && list[first].letter == "m" && list[first].numbers.size() >= 2) {
        list[first].numbers[0] += matrix.m[0][3];
        list[first].numbers[1] += matrix.m[1][3];
    }
}

}  // namespace

void TransformPathCommands(const std::vector<std::string>& commands, const Matrix4& matrix,
                           SvgCommandList& list)
{
    // Only the first of the steps appended here can be an opening move, even when the list already
    // holds earlier steps.
    const std::size_t first = list.size();
    list.reserve(first + commands.size());
    for (const std::string& text : commands) {
        TransformPathCommand(text, matrix, list.emplace_back());
    }
    PlaceOpeningMove(list, first, matrix);
}

void ScanPathCommands(const std::vector<std::string>& commands, SvgCommandList& steps)
{
    steps.reserve(steps.size() + commands.size());
    for (const std::string& text : commands) ScanPathCommand(text, steps.emplace_back());
}

void TransformPathSteps(const SvgCommandList& steps, const Matrix4& matrix, SvgCommandList& list)
{
    const std::size_t first = list.size();
    list.reserve(first + steps.size());
    // Each step is copied before it is mapped, so the scanned steps stay unmapped and can be
    // placed again under another matrix.
    for (const PathCommand& step : steps) TransformPathNumbers(list.emplace_back(step), matrix);
    PlaceOpeningMove(list, first, matrix);
}

void TransformPathData(std::string_view text, const Matrix4& matrix, SvgCommandList& list)
{
    std::vector<std::string> commands;
    TokenizePathData(text, commands);
    TransformPathCommands(commands, matrix, list);
}

void AppendTransformedRect(double x, double y, double width, double height, const Matrix4& matrix,
                           std::vector<double>& numbers)
{
    const Vec3 corner = matrix.TransformPoint(Vec3(x, y, 0));
    // The extent takes the linear part only. Under matrix(1, 0, 0, -1, 0, 20), the rect at (0, 0)
    // with size 10 by 5 gives a corner of (0, 20) and an extent of (10, -5).
    const Vec3 extent = matrix.TransformDirection(Vec3(width, height, 0));
    numbers.insert(numbers.end(), {corner.x, corner.y, extent.x, extent.y});
}

void TransformRectAttributes(std::string_view x, std::string_view y, std::string_view width,
                             std::string_view height, const Matrix4& matrix,
                             std::vector<double>& numbers)
{
    // A missing or unreadable attribute reads 0, and a unit suffix such as "px" is ignored.
    AppendTransformedRect(ReadLeadingNumber(x), ReadLeadingNumber(y), ReadLeadingNumber(width),
                          ReadLeadingNumber(height), matrix, numbers);
}
