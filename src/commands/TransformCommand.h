#pragma once
// Helpers of the transform and fractal commands (Sorvane::RunTransform,
// Sorvane::CopySelectionTransformed and Sorvane::RunFractal in TransformCommand.cpp and
// FractalCommand.cpp).

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "sdk/Sdk.h"

// The Transform command refuses, before anything changes, the inputs that have no finite
// result: a scale of 0 % in either direction, and a shear angle whose tangent has no finite
// meaning (90 degrees plus a multiple of 180, within 1e-7 degrees). The alert reads
// "<field label>: <message>".
inline constexpr std::string_view kZeroScaleMessage = "0%로는 크기를 조절할 수 없습니다.";
inline constexpr std::string_view kUprightShearMessage =
    "90°에 180°의 배수를 더한 각으로는 기울일 수 없습니다.";
bool IsUprightShearAngle(double degrees);
// A transform whose repeats would carry the selection past the largest coordinate the document
// holds changes nothing; the alert names the repeat count.
inline constexpr std::string_view kPastTheDocumentMessage =
    "변환한 개체가 문서의 범위를 벗어납니다. 반복 횟수나 변환의 크기를 줄이세요.";

// Which containers hold the given arts: per parent (null for the top) its children on the way
// to one of the arts, each once, in the order found (the arts in the order given). Every parent
// is asked of the host.
using ArtItemTree = std::map<ArtHandle, std::vector<ArtHandle>>;
ArtItemTree BuildArtItemTree(const std::vector<ArtHandle>& arts);

// The first art listed under no parent (the layer of the first art); null when none.
ArtHandle ItemTreeRoot(const ArtItemTree& tree);
