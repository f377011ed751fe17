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
