#pragma once
// Suites of placed files and of host actions played with a parameter block.

#include "sdk/HostTypes.h"

// Place methods of a place request.
inline constexpr int16_t kPlaceMethodNone = 0;
inline constexpr int16_t kPlaceMethodPlaceFile = 1;  // place the file as new art

// A place request; fields the request does not use stay zero.
struct PlaceRequestData {
    int16_t placeMethod = kPlaceMethodNone;
    UnicodeString filePath;         // a Windows path
    ArtHandle placedArt = nullptr;  // out: the new placed art
};

struct PlacedSuite {
    static constexpr const char* kName = "AI Placed Suite";
    static constexpr int32_t kVersion = 10;
    // kPlaceMethodPlaceFile: places the first page of the file (a PDF) above all art of the
    // current layer, selected alone, its page box in points centred on the view. An error, with
    // no art made and the selection left alone, for a file that cannot be read or placed.
    HostErr (*ExecPlaceRequest)(PlaceRequestData* request);
    // Transforms the placed art by the matrix, after its current placement.
    HostErr (*ConcatPlacedMatrix)(ArtHandle placed, const TransformMatrix* matrix);
    HostErr (*GetPlacedMatrix)(ArtHandle placed, TransformMatrix* matrix);
};

// Action parameter blocks: values by four-character key, made and disposed by the plug-in.
using ActionParamValueRef = struct HostActionParamObject*;
using ActionParamKey = uint32_t;  // FourCharCode of the key, as unsigned

constexpr ActionParamKey ActionKey(const char (&s)[5])
{
    return static_cast<ActionParamKey>(FourCharCode(s));
}

// Dialog statuses of a played action.
inline constexpr int32_t kActionDialogOff = 3;  // play without showing the action's dialog
