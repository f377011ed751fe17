#pragma once
// Suites of document art: the art tree, paths, path styles, groups, matching art, transforms.

#include <vector>

#include "sdk/HostTypes.h"

// Art types.
inline constexpr int16_t kAnyArt = -1;
inline constexpr int16_t kUnknownArt = 0;
inline constexpr int16_t kGroupArt = 1;
inline constexpr int16_t kPathArt = 2;
inline constexpr int16_t kCompoundPathArt = 3;
inline constexpr int16_t kTextFrameArt = 4;
inline constexpr int16_t kPlacedArt = 5;
inline constexpr int16_t kSymbolArt = 6;

// Paint orders: where new or moved art goes relative to a target art.
inline constexpr int16_t kPlaceDefault = 0;  // inside a container target on top, else above it
inline constexpr int16_t kPlaceAbove = 1;
inline constexpr int16_t kPlaceBelow = 2;
inline constexpr int16_t kPlaceInsideOnTop = 3;
inline constexpr int16_t kPlaceInsideOnBottom = 4;
inline constexpr int16_t kPlaceAboveAll = 5;  // above all art of the current layer
inline constexpr int16_t kPlaceBelowAll = 6;

// User attributes.
inline constexpr int32_t kArtSelected = 0x1;
inline constexpr int32_t kArtLocked = 0x2;
inline constexpr int32_t kArtHidden = 0x4;
inline constexpr int32_t kArtIsClipMask = 0x1000;

struct ArtSuite {
    static constexpr const char* kName = "AI Art Suite";
    static constexpr int32_t kVersion = 21;
    HostErr (*NewArt)(int16_t type, int16_t paintOrder, ArtHandle target, ArtHandle* art);
    HostErr (*DisposeArt)(ArtHandle art);
    HostErr (*ReorderArt)(ArtHandle art, int16_t paintOrder, ArtHandle target);
    HostErr (*DuplicateArt)(ArtHandle art, int16_t paintOrder, ArtHandle target, ArtHandle* copy);
    HostErr (*GetArtType)(ArtHandle art, int16_t* type);
    HostErr (*GetArtParent)(ArtHandle art, ArtHandle* parent);
    HostErr (*GetArtFirstChild)(ArtHandle art, ArtHandle* child);
    HostErr (*GetArtSibling)(ArtHandle art, ArtHandle* sibling);       // the next art, above it
    HostErr (*GetArtPriorSibling)(ArtHandle art, ArtHandle* sibling);  // the art below it
    HostErr (*GetArtLayer)(ArtHandle art, LayerHandle* layer);
    // Bounds of the art (option 2: the geometric bounds of the control points of paths).
    HostErr (*GetArtBounds)(ArtHandle art, ArtworkRect* bounds);
    HostErr (*GetArtTransformBounds)(ArtHandle art, const TransformMatrix* matrix, int32_t flags,
                                     ArtworkRect* bounds);
    HostErr (*GetArtUserAttr)(ArtHandle art, int32_t mask, int32_t* attributes);
    HostErr (*SetArtUserAttr)(ArtHandle art, int32_t mask, int32_t attributes);
    HostErr (*GetArtCenterPointVisible)(ArtHandle art, bool* visible);
    HostErr (*SetArtCenterPointVisible)(ArtHandle art, bool visible);
    // Whether the handle names live art of the current document.
    bool (*ValidArt)(ArtHandle art, bool searchAllLayerLists);
};

// One anchor of a path.
struct PathSegment {
    ArtworkPoint p;    // anchor
    ArtworkPoint in;   // in handle
    ArtworkPoint out;  // out handle
    bool corner = false;
};

struct PathSuite {
    static constexpr const char* kName = "AI Path Suite";
    static constexpr int32_t kVersion = 12;
    HostErr (*GetPathSegmentCount)(ArtHandle art, int16_t* count);
    HostErr (*SetPathSegmentCount)(ArtHandle art, int16_t count);
    // Reads count records starting at index first.
    HostErr (*GetPathSegments)(ArtHandle art, int16_t first, int16_t count, PathSegment* segments);
    HostErr (*SetPathSegments)(ArtHandle art, int16_t first, int16_t count,
                               const PathSegment* segments);
    // Inserts count records after index position (position -1: before the first).
    HostErr (*InsertPathSegments)(ArtHandle art, int16_t position, int16_t count,
                                  const PathSegment* segments);
    HostErr (*DeletePathSegments)(ArtHandle art, int16_t first, int16_t count);
    HostErr (*GetPathClosed)(ArtHandle art, bool* closed);
    HostErr (*SetPathClosed)(ArtHandle art, bool closed);
    HostErr (*GetPathIsClip)(ArtHandle art, bool* isClip);
    HostErr (*SetPathIsClip)(ArtHandle art, bool isClip);
};

// Colour kinds.
inline constexpr int32_t kNoColor = 0;
inline constexpr int32_t kGrayColor = 1;
inline constexpr int32_t kFourColor = 2;   // process cyan, magenta, yellow, black
inline constexpr int32_t kThreeColor = 3;  // red, green, blue
inline constexpr int32_t kOtherColor = 4;  // spot, pattern, gradient: opaque to plug-ins

// A colour; the components of its kind are stored exactly as given.
struct Color {
    int32_t kind = kNoColor;
    double gray = 0.0;
    double cyan = 0.0;
    double magenta = 0.0;
    double yellow = 0.0;
    double black = 0.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

struct FillStyle {
    Color color;
    bool overprint = false;
};

inline constexpr int kMaxDashCount = 6;

struct DashStyle {
    int16_t length = 0;  // number of dash values in use, 0 = solid
    double offset = 0.0;
    float array[kMaxDashCount] = {};
};

struct StrokeStyle {
    Color color;
    bool overprint = false;
    double width = 0.0;
    DashStyle dash;
    int32_t cap = 0;   // 0 butt, 1 round, 2 projecting
    int32_t join = 0;  // 0 miter, 1 round, 2 bevel
    double miterLimit = 4.0;
};

struct PathStyle {
    bool fillPaint = false;
    bool strokePaint = false;
    FillStyle fill;
    StrokeStyle stroke;
    bool evenOdd = false;
    double resolution = 800.0;
};

struct PathStyleSuite {
    static constexpr const char* kName = "AI Path Style Suite";
    static constexpr int32_t kVersion = 14;
    HostErr (*GetPathStyle)(ArtHandle art, PathStyle* style, bool* hasAdvancedFill);
    HostErr (*SetPathStyle)(ArtHandle art, const PathStyle* style);
    // Paints the art's stroke (toStroke true) or fill with the colour of the fill record.
    HostErr (*ApplyPaint)(ArtHandle art, const FillStyle* paint, bool toStroke);
    // Opens the styles of a file (for example a symbol library) as a source document.
    HostErr (*ImportStyles)(const UnicodeString& path, DocumentHandle* source);
};

struct GroupSuite {
    static constexpr const char* kName = "AI Group Suite";
    static constexpr int32_t kVersion = 5;
    HostErr (*GetGroupClipped)(ArtHandle group, bool* clipped);
    HostErr (*SetGroupClipped)(ArtHandle group, bool clipped);
};

// One query of the matching-art suite: art of a type whose attributes under mask equal value.
struct MatchingArtSpec {
    int16_t type = kAnyArt;
    int32_t whichAttr = 0;
    int32_t attr = 0;
};

struct MatchingArtSuite {
    static constexpr const char* kName = "AI Matching Art Suite";
    static constexpr int32_t kVersion = 7;
    // Arts of the current document matching any of the specs, in document order.
    HostErr (*GetMatchingArt)(const MatchingArtSpec* specs, int16_t count,
                              std::vector<ArtHandle>* matches);
    // Every selected art, in document order.
    HostErr (*GetSelectedArt)(std::vector<ArtHandle>* matches);
};

// What a hit test found (HitRecord::type).
inline constexpr int16_t kHitAnchor = 0;   // an anchor point
inline constexpr int16_t kHitSegment = 3;  // a point on a segment
inline constexpr int16_t kHitCenter = 4;   // the shown centre point of an art
inline constexpr int16_t kHitFill = 5;     // inside a filled path, placed art or symbol instance
inline constexpr int16_t kHitText = 6;     // on text

// The request code of a hit test that reports any kind of hit.
inline constexpr int32_t kHitRequestAny = 0;

// The host's record of a hit test, all zero on a miss.
struct HitRecord {
    int32_t hit = 0;  // non-zero when something was hit
    int16_t type = 0;
    int16_t reserved = 0;
    int16_t segment = 0;  // the anchor of an anchor hit; the end anchor of a segment hit
    ArtHandle art = nullptr;
    ArtHandle group = nullptr;  // the compound path of a hit child path, else null
    ArtworkPoint point;         // the point hit
    double t = 0.0;             // the parameter of a segment hit on its segment
};

struct HitTestSuite {
    static constexpr const char* kName = "AI Hit Test Suite";
    static constexpr int32_t kVersion = 7;
    // Tests the art (null: every art of the current document, the topmost first) at the point
    // with a tolerance in view pixels. Hidden and locked arts and the arts of hidden or locked
    // layers are passed over. The record is zeroed first and filled for the first hit.
    HostErr (*HitTest)(ArtHandle art, const ArtworkPoint* point, double tolerance, int32_t request,
                       HitRecord* hit);
};

// Transform flags: the art itself (a path, a compound path with its paths, text, placed art);
// and a group's children (a group with kTransformObjects alone stays as it is).
inline constexpr int32_t kTransformObjects = 0x1;
inline constexpr int32_t kTransformChildren = 0x40;

struct TransformArtSuite {
    static constexpr const char* kName = "AI Transform Art Suite";
    static constexpr int32_t kVersion = 3;
    HostErr (*TransformArt)(ArtHandle art, const TransformMatrix* matrix, double lineScale,
                            int32_t flags);
};
