// Small reads of document art through the host's suites.

#include "figures/ArtQueries.h"

#include "shell/HostSuites.h"

int16_t ArtType(ArtHandle art)
{
    int16_t type = kUnknownArt;
    if (art != nullptr && sArt != nullptr && sArt->GetArtType != nullptr)
        sArt->GetArtType(art, &type);
    return type;
}

ArtHandle Parent(ArtHandle art)
{
    ArtHandle parent = nullptr;
    if (sArt != nullptr && sArt->GetArtParent != nullptr) sArt->GetArtParent(art, &parent);
    return parent;
}

bool ReadPathSegments(ArtHandle art, std::vector<PathSegment>& segments)
{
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
    const std::size_t first = segments.size();
    segments.resize(first + static_cast<std::size_t>(count));
    if (sPath->GetPathSegments(art, 0, count, segments.data() + first) == kNoErr) return true;
    segments.resize(first);
    return false;
}

std::vector<ArtHandle> SelectedArtsOf(std::initializer_list<int16_t> types)
{
    std::vector<ArtHandle> arts;
    if (sMatchingArt == nullptr || sMatchingArt->GetMatchingArt == nullptr) return arts;
    std::vector<MatchingArtSpec> specs;
    for (const int16_t type : types) specs.push_back({type, kArtSelected, kArtSelected});
    if (sMatchingArt->GetMatchingArt(specs.data(), static_cast<int16_t>(specs.size()), &arts) !=
        kNoErr)
        arts.clear();
    return arts;
}
