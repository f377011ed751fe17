#pragma once
// Basic types shared by the host and its plug-ins: error codes, points, rectangles, matrices,
// colours and the opaque handles of host objects.

#include <cstdint>
#include <string>

using HostErr = int32_t;

// A four-character code as the host passes it: (c0 << 24) | (c1 << 16) | (c2 << 8) | c3.
constexpr HostErr FourCharCode(const char (&s)[5])
{
    return static_cast<HostErr>((static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(s[3])));
}

constexpr HostErr kNoErr = 0;
constexpr HostErr kUnhandledMsgErr = FourCharCode("!MSG");  // message not handled
constexpr HostErr kCantHappenErr = FourCharCode("CANT");
constexpr HostErr kOutOfMemoryErr = FourCharCode("MEM!");
constexpr HostErr kBadParameterErr = FourCharCode("PARM");
constexpr HostErr kSuiteNotFoundErr = FourCharCode("S!FD");  // no suite of that name and version
constexpr HostErr kNotFoundErr = FourCharCode("!FND");       // a named object does not exist
constexpr HostErr kNoDocumentErr = FourCharCode("DOC?");     // the call needs a current document
constexpr HostErr kBadArtErr = FourCharCode("ART?");         // a disposed or foreign art handle

// Artwork coordinates: points, y up.
struct ArtworkPoint {
    double x = 0.0;
    double y = 0.0;
};

// Artwork rectangle, y up: top >= bottom for a normal rectangle.
struct ArtworkRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// View coordinates: integer pixels, y down.
struct ViewPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct ViewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// 2x3 affine matrix: x' = a x + c y + tx, y' = b x + d y + ty.
struct TransformMatrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};

// Colour of the annotator drawer: three 16-bit channels.
struct RgbColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

// Opaque handles of host objects. Null means none.
using PluginRef = struct HostPluginObject*;
using ArtHandle = struct HostArtObject*;
using DocumentHandle = struct HostDocumentObject*;
using LayerHandle = struct HostLayerObject*;
using DocumentViewHandle = struct HostViewObject*;  // null: the current view
using ToolHandle = struct HostToolObject*;
using MenuItemHandle = struct HostMenuItemObject*;
using MenuGroupHandle = struct HostMenuGroupObject*;
using NotifierHandle = struct HostNotifierObject*;
using AnnotatorHandle = struct HostAnnotatorObject*;
using AnnotatorDrawerHandle = struct HostDrawerObject*;
using PanelHandle = struct HostPanelObject*;
using FlyoutMenuHandle = struct HostFlyoutObject*;
using TimerHandle = struct HostTimerObject*;
using CursorResourceManager = struct HostCursorManagerObject*;
using AccessRef = struct HostAccessObject*;
using AppContextHandle = struct HostAppContextObject*;
using FontKey = struct HostFontObject*;
using SymbolHandle = struct HostSymbolObject*;
using ArtStyleHandle = struct HostArtStyleObject*;
using ArtStyleParserHandle = struct HostParserObject*;
using PaintFieldHandle = struct HostPaintFieldObject*;
using DictionaryHandle = struct HostDictionaryObject*;
using DictionaryKey = struct HostDictionaryKeyObject*;
using EntryHandle = struct HostEntryObject*;

// The host's Unicode string: UTF-16 code units.
struct UnicodeString {
    std::u16string units;
};
