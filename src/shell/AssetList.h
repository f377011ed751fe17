#pragma once
// The asset list map.txt in the per-user assets folder: ready-made pictures listed under short
// codes and grouped under titles.
//
// Lines end with "\n" or "\r\n" and may be of any length. A line starting with "%" is a directive
// "%key=value" (the value without its trailing blanks, unless it is all blanks):
//   %fontSize=<real>        font size recorded with the asset lines that follow (must be > 0)
//   %assetsTitle=<text>     group of the asset lines that follow ("(기본)" before the first)
//   %assetsSuffixInfo=[a,b] suffixes appended to the current group's list
// Every other line is "<code><blanks><path>": the path is relative to the assets folder, ends in
// .pdf, .svg, .ai, .png, .jpg or .jpeg (any case) and holds no "../" or "..\". Unusable lines are
// collected into one report, which start-up shows in an alert: it lists the first
// kMaxAssetProblemLines of them, each text cut to kAssetReportTextLimit bytes, and then counts
// the rest. A group keeps at most kMaxAssetSuffixes suffixes. Sorvane::ReadAssetList reads the
// list.

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::string_view kDefaultAssetGroup = "(기본)";
inline constexpr std::string_view kAssetListErrorHeader =
    "다음의 에셋 코드 또는 파일 경로에 문제가 있습니다.\n";
inline constexpr std::array<std::string_view, 6> kAssetExtensions = {".pdf", ".svg", ".ai",
                                                                     ".png", ".jpg", ".jpeg"};

// The line after the first kMaxAssetProblemLines problem lines: "%d" is the number of the rest.
inline constexpr std::string_view kAssetListMoreProblems =
    "그 밖에 문제가 있는 줄이 %d개 더 있습니다.\n";
inline constexpr int kMaxAssetProblemLines = 50;
// A code, path or line shown in the report longer than this (the longest line a list is meant
// to hold) is cut, at a character boundary, and ends in "...".
inline constexpr std::size_t kAssetReportTextLimit = 1023;
inline constexpr std::size_t kMaxAssetSuffixes = 256;

inline constexpr std::string_view kFontSizeDirective = "fontSize";
inline constexpr std::string_view kAssetsTitleDirective = "assetsTitle";
inline constexpr std::string_view kAssetsSuffixDirective = "assetsSuffixInfo";
