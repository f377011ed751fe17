// The annotator suite and the recording annotator drawer.

#include <algorithm>

#include "HostLog.h"
#include "SuiteImpl.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Windows.h"

namespace hostsim::impl {

namespace {

// ---- Annotators and the drawer

const AnnotatorSuite kAnnotator = {
    .AddAnnotator = [](PluginRef plugin, const char* name, AnnotatorHandle* annotator) -> HostErr {
        // The plugin argument is not used. Duplicate names each get their own record, and the new
        // annotator starts inactive.
        return WithHost([&](HostApp* h) {
            if (name == nullptr || annotator == nullptr) return kBadParameterErr;
            AnnotatorRecord r{h->NewObjectId(), name, false};
            h->annotators.push_back(r);
            *annotator = h->ToHandle<AnnotatorHandle>(r.id);
            LogCall(*h, "AddAnnotator", {{"name", name}}, kNoErr);
            return kNoErr;
        });
    },
    .SetAnnotatorActive = [](AnnotatorHandle annotator, bool active) -> HostErr {
        // A handle naming no record answers kBadParameterErr.
        return WithRecord(&HostApp::annotators, annotator, [&](HostApp*, AnnotatorRecord& r) {
            r.active = active;
            return kNoErr;
        });
    },
    .InvalAnnotationRect = [](DocumentViewHandle view, const ViewRect* rect) -> HostErr {
        // The view is not checked. Each rect is appended to the host's list, duplicates included.
        return WithHost([&](HostApp* h) {
            if (rect == nullptr) return kBadParameterErr;
            h->invalidatedRects.push_back(*rect);
            return kNoErr;
        });
    },
};

// The drawer's state, or null when the handle is no drawer of this host.
DrawCall* DrawerOf(HostApp* h, AnnotatorDrawerHandle drawer)
{
    // Every handle that maps to a nonzero id counts as a drawer. All drawers share the one
    // drawerState, so a setting made through one drawer is seen by all of them.
    if (h->FromHandle(drawer) == 0) return nullptr;
    return &h->drawerState;
}

// change(host, drawer state) for a drawer of this host; kBadParameterErr for any other handle.
template <class F>
HostErr SetState(AnnotatorDrawerHandle drawer, F change)
{
    // The setters change only the shared state and record nothing.
    return WithObject([&](HostApp* h) { return DrawerOf(h, drawer); }, kBadParameterErr, change);
}

// Records one drawing call: the drawer's state with the operation, which fill(call) completes
// in place (the call is built where it is kept: a Bezier's points are copied once).
template <class F>
HostErr Record(AnnotatorDrawerHandle drawer, const char* op, F fill)
{
    return SetState(drawer, [&](HostApp* h, DrawCall& state) {
        // The call starts as a copy of the current state, so it keeps the color, width, dashes and
        // font in effect at that moment. Later setter calls do not alter calls already recorded.
        DrawCall& call = h->drawing.emplace_back(state);
        // The operation name is set after the copy, so it replaces whatever op the state held.
        call.op = op;
        fill(call);
        return kNoErr;
    });
}

const AnnotatorDrawerSuite kDrawer = {
    .SetColor = [](AnnotatorDrawerHandle drawer, const RgbColor* color) -> HostErr {
        // The drawer is checked before the color, so a bad drawer is reported first.
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            if (color == nullptr) return kBadParameterErr;
            s.color = *color;
            return kNoErr;
        });
    },
    .SetLineWidth = [](AnnotatorDrawerHandle drawer, double width) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.width = width;
            return kNoErr;
        });
    },
    .SetLineDashed = [](AnnotatorDrawerHandle drawer, bool dashed) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.dashed = dashed;
            return kNoErr;
        });
    },
    .SetLineDashedEx = [](AnnotatorDrawerHandle drawer, const float* dashes,
                          std::int32_t count) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            // A count of zero is allowed even with null dashes and clears the dash list. The
            // dashed flag set by SetLineDashed is a separate field.
            if (count < 0 || (count > 0 && dashes == nullptr)) return kBadParameterErr;
            s.dashes.assign(dashes, dashes + count);
            return kNoErr;
        });
    },
    .DrawLine = [](AnnotatorDrawerHandle drawer, ViewPoint start, ViewPoint end) -> HostErr {
        return Record(drawer, "line", [&](DrawCall& c) {
            c.start = start;
            // For a line, points holds only the end point; start holds the start.
            c.points = {end};
        });
    },
    .DrawRect = [](AnnotatorDrawerHandle drawer, ViewRect rect, bool fill) -> HostErr {
        return Record(drawer, "rect", [&](DrawCall& c) {
            c.rect = rect;
            c.fill = fill;
        });
    },
    .DrawEllipse = [](AnnotatorDrawerHandle drawer, ViewRect rect, bool fill) -> HostErr {
        return Record(drawer, "ellipse", [&](DrawCall& c) {
            c.rect = rect;
            c.fill = fill;
        });
    },
    .DrawBezier = [](AnnotatorDrawerHandle drawer, ViewPoint start, const ViewPoint* triples,
                     std::int32_t count, bool fill) -> HostErr {
        // Checked before the drawer, so a bad count wins over a bad handle.
        if (count < 0 || (count > 0 && triples == nullptr)) return kBadParameterErr;
        return Record(drawer, "bezier", [&](DrawCall& c) {
            c.start = start;
            // Count counts triples, so a count of 2 copies 6 points.
            c.points.assign(triples, triples + 3 * static_cast<std::size_t>(count));
            c.fill = fill;
        });
    },
    .DrawText = [](AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewPoint at,
                   bool highlight) -> HostErr {
        // Text is stored as UTF-8 with its start point and highlight flag.
        return Record(drawer, "text", [&](DrawCall& c) {
            c.text = ToUtf8(text);
            c.start = at;
            c.highlight = highlight;
        });
    },
    .DrawTextAligned = [](AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewRect rect,
                          std::int32_t horizontal, std::int32_t vertical, bool final) -> HostErr {
        // The alignment values are stored as given, without range checks.
        return Record(drawer, "alignedText", [&](DrawCall& c) {
            c.text = ToUtf8(text);
            c.rect = rect;
            c.alignH = horizontal;
            c.alignV = vertical;
            c.final = final;
        });
    },
    .SetFontSize = [](AnnotatorDrawerHandle drawer, double size) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.fontSize = size;
            return kNoErr;
        });
    },
    .SetFontPreset = [](AnnotatorDrawerHandle drawer, std::int32_t preset) -> HostErr {
        // Clearing the font id lets the preset take over from any font set earlier by key.
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.fontPreset = preset;
            s.font = 0;
            return kNoErr;
        });
    },
    .SetFontByFontKey = [](AnnotatorDrawerHandle drawer, FontKey font) -> HostErr {
        // An unknown font answers kBadParameterErr and leaves the state unchanged. The preset is
        // not cleared.
        return SetState(drawer, [&](HostApp* h, DrawCall& s) {
            const ObjectId id = h->FromHandle(font);
            if (h->FindFont(id) == nullptr) return kBadParameterErr;
            s.font = id;
            return kNoErr;
        });
    },
    .GetTextBounds = [](AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewPoint at,
                        ViewRect* bounds) -> HostErr {
        // Estimates the bounds from the font size alone and records no call; the font and preset
        // are ignored.
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            if (bounds == nullptr) return kBadParameterErr;
            // Width is 0.6 times the font size per code unit, rounded. Height is the font size,
            // rounded. The box rises from the baseline at the given point. Example: size 10, 5
            // units, point (100,50): width 30.5 becomes 30 and height 10.5 becomes 10, giving
            // {100,40,130,50}.
            const auto width = static_cast<std::int32_t>(
                0.6 * s.fontSize * static_cast<double>(text.units.size()) + 0.5);
            const auto height = static_cast<std::int32_t>(s.fontSize + 0.5);
            *bounds = {at.x, at.y - height, at.x + width, at.y};
            return kNoErr;
        });
    },
};

}  // namespace

// Both tables are static, so every acquire gets the same pointer.
const AnnotatorSuite* AnnotatorTable() { return &kAnnotator; }
const AnnotatorDrawerSuite* AnnotatorDrawerTable() { return &kDrawer; }

}  // namespace hostsim::impl
