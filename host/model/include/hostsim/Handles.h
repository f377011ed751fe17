#pragma once
// Handles the stand-in host hands out: the object's id tagged with the generation of the host
// that made it. A handle kept from an earlier host, a disposed object's handle or any foreign
// pointer is answered with an error, never followed.

#include <cstdint>

#include "hostsim/Model.h"

namespace hostsim {

class HandleSpace {
public:
    // A new generation: ids count from 1 again.
    HandleSpace();

    template <class H>
    H ToHandle(ObjectId id) const
    {
        if (id == 0) return nullptr;
        return reinterpret_cast<H>(static_cast<std::uintptr_t>((generation_ << kIdBits) | id));
    }
    // The id of a handle of this generation; 0 for any other pointer.
    template <class H>
    ObjectId FromHandle(H handle) const
    {
        const auto v = reinterpret_cast<std::uintptr_t>(handle);
        if ((v >> kIdBits) != generation_) return 0;
        return v & ((std::uintptr_t{1} << kIdBits) - 1);
    }

    // Arts and every other object (documents, layers, records, style objects) count apart;
    // no id is used twice.
    ObjectId NewObjectId() { return ++nextObjectId_; }
    ObjectId NewArtId() { return ++nextArtId_; }

private:
    static constexpr unsigned kIdBits = 40;
    std::uintptr_t generation_ = 0;
    ObjectId nextObjectId_ = 0;
    ObjectId nextArtId_ = 0;
};

}  // namespace hostsim
