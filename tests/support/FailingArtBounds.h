#pragma once
// While alive, the art suite the plug-in reads (sArt) answers GetArtBounds and
// GetArtTransformBounds with an error for art of one type and passes every other call to the
// stand-in host's suite.

#include "hostaccess/HostSuites.h"
#include "sdk/Sdk.h"

namespace testsupport {

class FailingArtBounds {
public:
    explicit FailingArtBounds(int16_t failingType) : held_(sArt), spy_(*sArt)
    {
        failingType_ = failingType;
        original_ = sArt;
        spy_.GetArtBounds = [](ArtHandle art, ArtworkRect* bounds) -> HostErr {
            int16_t type = kUnknownArt;
            original_->GetArtType(art, &type);
            if (type == failingType_) return kCantHappenErr;
            return original_->GetArtBounds(art, bounds);
        };
        spy_.GetArtTransformBounds = [](ArtHandle art, const TransformMatrix* matrix, int32_t flags,
                                        ArtworkRect* bounds) -> HostErr {
            int16_t type = kUnknownArt;
            original_->GetArtType(art, &type);
            if (type == failingType_) return kCantHappenErr;
            return original_->GetArtTransformBounds(art, matrix, flags, bounds);
        };
        sArt = &spy_;
    }
    ~FailingArtBounds() { sArt = held_; }
    FailingArtBounds(const FailingArtBounds&) = delete;
    FailingArtBounds& operator=(const FailingArtBounds&) = delete;

private:
    static inline int16_t failingType_ = kUnknownArt;
    static inline const ArtSuite* original_ = nullptr;
    const ArtSuite* held_;
    ArtSuite spy_;
};

}  // namespace testsupport
