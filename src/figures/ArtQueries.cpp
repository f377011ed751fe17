// Small reads of document art through the host's suites.

#include "figures/ArtQueries.h"

#include "hostaccess/HostSuites.h"

int16_t ArtType(ArtHandle art)
{
    // Starts as kUnknownArt so a null art or a missing suite call gives that; the GetArtType
    // result code is not checked.
    int16_t type = kUnknownArt;
    if (art != nullptr && sArt != nullptr && sArt->GetArtType != nullptr)
        sArt->GetArtType(art, &type);
    return type;
}

namespace {

// The art one of the art suite's relation calls gives for art; null when the suite or the call
// fails.
ArtHandle RelatedArt(ArtHandle art, HostErr (*const ArtSuite::*call)(ArtHandle, ArtHandle*))
{
    ArtHandle related = nullptr;
    // The pointer to member lets Parent, FirstChild and NextSibling share one set of suite checks
    // and one error test instead of three.
    if (sArt == nullptr || sArt->*call == nullptr || (sArt->*call)(art, &related) != kNoErr)
        return nullptr;
    return related;
}

}  // namespace

ArtHandle Parent(ArtHandle art) { return RelatedArt(art, &ArtSuite::GetArtParent); }

ArtHandle FirstChild(ArtHandle art) { return RelatedArt(art, &ArtSuite::GetArtFirstChild); }

ArtHandle NextSibling(ArtHandle art) { return RelatedArt(art, &ArtSuite::GetArtSibling); }

OptionalBounds ArtBounds(ArtHandle art)
{
    ArtworkRect bounds;
    if (art == nullptr || sArt == nullptr || sArt->GetArtBounds == nullptr ||
        sArt->GetArtBounds(art, &bounds) != kNoErr)
        return {};
    return OptionalBounds(bounds);
}

bool ReadPathSegments(ArtHandle art, std::vector<PathSegment>& segments)
{
    // Clearing then appending keeps the vector's capacity, so repeated reads into one vector avoid
    // new allocations.
    segments.clear();
    return AppendPathSegments(art, segments);
}

bool AppendPathSegments(ArtHandle art, std::vector<PathSegment>& segments)
{
    int16_t count = 0;
    if (sPath == nullptr || sPath->GetPathSegmentCount == nullptr ||
        sPath->GetPathSegments == nullptr || sPath->GetPathSegmentCount(art, &count) != kNoErr ||
        count <= 0)
        return false;
    // Existing entries stay in front; for example 3 segments already held and a path of 4 grow the
    // vector to 7, with the host writing from index 3.
    const std::size_t first = segments.size();
    segments.resize(first + static_cast<std::size_t>(count));
    if (sPath->GetPathSegments(art, 0, count, segments.data() + first) == kNoErr) return true;
    // On a failed read the vector is cut back to its old length, so callers see it unchanged.
    segments.resize(first);
    return false;
}

std::vector<ArtHandle> SelectedArtsOf(std::initializer_list<int16_t> types)
{
    std::vector<ArtHandle> arts;
    if (sMatchingArt == nullptr || sMatchingArt->GetMatchingArt == nullptr) return arts;
    std::vector<MatchingArtSpec> specs;
    // One spec per requested type, each asking for selected art; an empty type list sends zero
    // specs.
    for (const int16_t type : types) specs.push_back({type, kArtSelected, kArtSelected});
    if (sMatchingArt->GetMatchingArt(specs.data(), static_cast<int16_t>(specs.size()), &arts) !=
        kNoErr)
        arts.clear();
    return arts;
}
