#pragma once
// SVG transform lists, path data and rectangles read into drawing steps whose numbers are
// mapped through a matrix. Only the 2D part of a Matrix4 is used:
// x' = m00·x + m01·y + m03, y' = m10·x + m11·y + m13. Numbers are read and written the same
// whatever the process locale.

#include <string>
#include <string_view>
#include <vector>

#include "geometry/SpaceMath.h"

// One drawing step; the letters and their numbers are described with ReadMathJaxSvg.
struct PathCommand {
    std::string letter;
    std::vector<double> numbers;
};

// The steps of one drawable element, in order; may be empty.
using SvgCommandList = std::vector<PathCommand>;

// The leading number of an attribute text or transform argument: whitespace is skipped and
// the longest prefix of the form [sign] digits [. digits] [e [sign] digits] (digits on at
// least one side of the point) is read. 0 when there is none or it lies outside the range of
// a finite double.
double ReadLeadingNumber(std::string_view text);

// The matrix of an SVG transform list (identity for an empty text); for "A B" it is A·B, so
// B acts first. Functions matrix(a b c d e f), translate(tx [ty]), scale(s | sx sy),
// rotate(angle [cx cy]), skewX(angle), skewY(angle), angles in degrees; arguments are split
// at commas and at whitespace, a missing one reads 0. A name that matches none of these,
// "matrix" with fewer than six arguments and "scale" with none or more than two count as the
// identity. The name is the text before '(' as written: a space before the '(' or a comma
// between two transforms makes it match nothing. Reading stops where a '(' or its ')' is
// missing.
Matrix4 ParseTransformAttribute(std::string_view text);

// Appends to commands one text per command: each ASCII letter up to the next letter or the end
// of the data. Text before the first letter is dropped, so an exponent's 'e' starts a command
// of its own.
void TokenizePathData(std::string_view text, std::vector<std::string>& commands);

// Reads one command text, or a bare number list, into command: the letter (or "#onlyConst"
// when the text does not start with a letter) and its numbers appended untransformed. Numbers
// are [sign] digits [. digits] without exponent, separated by anything else: "10-5" gives 10
// and -5, "1.5.5" gives 1.5 and 0.5; a lone sign or point reads 0.
void ScanPathCommand(std::string_view text, PathCommand& command);

// Maps command's numbers through matrix by its letter, in place:
// - "H" and "V": each number is the x of the point (x, 0), the y of the point (0, y);
//   "h" and "v": the x of the direction (x, 0), the y of the direction (0, y);
// - "A" and "a", seven numbers per arc: the radii and the x-axis rotation become those of the
//   mapped ellipse (for a similarity: radii times its scale, rotation plus its angle), the
//   large-arc flag stays, the sweep flag flips when the determinant is negative, the end point
//   is mapped as a point ("A") or a direction ("a");
// - the relative "m", "l", "c", "s", "q", "t": each pair (x, y) as a direction;
// - every other letter, "#onlyConst" included: each pair as a point.
// Numbers after the last whole pair or arc are dropped. Under a rotation or skew H, V, h and v
// keep only the one coordinate they carry.
void TransformPathNumbers(PathCommand& command, const Matrix4& matrix);

// ScanPathCommand, then TransformPathNumbers.
void TransformPathCommand(std::string_view text, const Matrix4& matrix, PathCommand& command);

// Appends one transformed step per command text. A relative "m" that opens the data takes its
// first pair as a point, as SVG reads it.
void TransformPathCommands(const std::vector<std::string>& commands, const Matrix4& matrix,
                           SvgCommandList& list);

// Appends one step per command text, scanned (ScanPathCommand) but not transformed, for
// TransformPathSteps to map as often as it is drawn.
void ScanPathCommands(const std::vector<std::string>& commands, SvgCommandList& steps);

// Appends the scanned steps, each mapped by TransformPathNumbers, with the relative "m" that
// opens them read as TransformPathCommands reads it: the same steps TransformPathCommands
// gives from their texts.
void TransformPathSteps(const SvgCommandList& steps, const Matrix4& matrix, SvgCommandList& list);

// TokenizePathData, then TransformPathCommands.
void TransformPathData(std::string_view text, const Matrix4& matrix, SvgCommandList& list);

// Appends four numbers: the point (x, y) mapped, then the direction (width, height) mapped by
// the linear part (so the extent may come out negative).
void AppendTransformedRect(double x, double y, double width, double height, const Matrix4& matrix,
                           std::vector<double>& numbers);

// AppendTransformedRect of the four texts read by ReadLeadingNumber.
void TransformRectAttributes(std::string_view x, std::string_view y, std::string_view width,
                             std::string_view height, const Matrix4& matrix,
                             std::vector<double>& numbers);
