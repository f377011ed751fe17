#pragma once
// Basic value types shared by every part of the stand-in operating system.

#include <cstdint>

namespace platform {

// Opaque handles. They are never dereferenced by callers; a null handle means "none".
// A handle stays unique for the life of the process state: a destroyed window's handle is
// never given to another window, so a stale handle is simply reported as invalid.
struct WindowObject;
using WindowHandle = WindowObject*;
struct ModuleObject;
using ModuleHandle = ModuleObject*;
struct ProcessObject;
using ProcessHandle = ProcessObject*;
// GDI objects (fonts and brushes) and device contexts.
struct GdiObject;
using GdiHandle = GdiObject*;
using FontHandle = GdiObject*;
using BrushHandle = GdiObject*;
struct DeviceContextObject;
using DcHandle = DeviceContextObject*;

// A colour as 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef MakeRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
           (static_cast<ColorRef>(blue) << 16);
}

// A rectangle in pixels; right and bottom are exclusive (width = right - left).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace platform
