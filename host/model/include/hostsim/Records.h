#pragma once
// The host's records of what the plug-in registered and did: tools, menus, notifiers,
// annotators, timers, panels and their flyouts, the calls of the annotator drawer and the
// actions played; and the installed fonts.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/Model.h"
#include "platform/Types.h"
#include "sdk/Sdk.h"

namespace hostsim {

// An installed font: its PostScript name and full name.
struct FontInfo {
    std::string postScriptName;
    std::string fullName;
};

struct ToolRecord {
    ObjectId id = 0;
    std::string name;     // the name the tool was added under (its title text)
    std::string title;    // UTF-8
    std::string tooltip;  // UTF-8
    std::int32_t icon = 0;
    std::int32_t darkIcon = 0;
    std::int32_t iconType = 0;
    std::int32_t options = 0;
    std::int16_t number = 0;  // the host's tool number: registration order from 0
    std::int32_t group = 0;   // host tool group, in order of creation from 0
    std::int32_t toolset = 0;
};

struct MenuGroupRecord {
    ObjectId id = 0;
    std::string name;
    ObjectId parentItem = 0;  // the item it hangs under as a submenu; 0 for host groups ("Edit")
};

struct MenuItemRecord {
    ObjectId id = 0;
    std::string name;
    std::string group;  // the menu group the item was added to
    std::string text;   // UTF-8
    std::int32_t options = 0;
    bool enabled = true;
    bool checked = false;
    std::string submenu;  // name of the submenu group attached to it, if any
};

struct NotifierRecord {
    ObjectId id = 0;
    std::string name;
    std::string type;
};

struct AnnotatorRecord {
    ObjectId id = 0;
    std::string name;
    bool active = false;
};

struct TimerRecord {
    ObjectId id = 0;
    std::string name;
    std::int32_t period = 0;
    bool active = false;
};

struct FlyoutRecord {
    ObjectId id = 0;
    std::vector<std::pair<std::uint32_t, std::string>> items;  // id and UTF-8 text
};

struct PanelRecord {
    ObjectId id = 0;
    std::string panelId;  // UTF-8
    std::string title;    // UTF-8
    std::int32_t states = 0;
    PanelSize minSize;
    PanelSize size;
    bool resizable = false;
    bool shown = false;
    bool destroyed = false;
    ObjectId flyout = 0;
    void* userData = nullptr;
    PanelFlyoutHandler flyoutHandler = nullptr;
    platform::WindowHandle window = nullptr;
};

// One call of the annotator drawer, with the drawer state it was made in.
struct DrawCall {
    std::string op;  // "line", "rect", "ellipse", "bezier", "text", "alignedText"
    RgbColor color;
    double width = 1.0;
    bool dashed = false;
    std::vector<float> dashes;
    ViewPoint start;                // line start, Bezier start, text position
    std::vector<ViewPoint> points;  // line end; Bezier triples (control 1, control 2, end)
    ViewRect rect;                  // rect, ellipse, aligned text
    bool fill = false;
    std::string text;  // UTF-8
    bool highlight = false;
    std::int32_t alignH = 0;  // aligned text: 0 left, 1 centred, 2 right
    std::int32_t alignV = 0;  // aligned text: 0 top, 1 centred, 2 bottom
    bool final = false;       // aligned text: the caller's final flag
    double fontSize = 12.0;
    std::int32_t fontPreset = 0;
    ObjectId font = 0;  // font id, 0 = the preset
};

// One value of an action parameter block, under its four-character key.
struct ActionValue {
    enum class Kind { Integer, Real, Boolean, Text, Enumerated };
    std::string key;
    Kind kind = Kind::Integer;
    std::int32_t integer = 0;  // an integer, or an enumerated value
    double real = 0.0;
    bool boolean = false;
    std::string text;  // a text, or an enumeration's name (UTF-8)
};

struct ActionRecord {
    std::string event;
    std::int32_t dialogMode = 0;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<ActionValue> values;  // the parameter block it was played with, in key order set
};

// A file data filter the plug-in made and has not unlinked: the file, its mode, whether it is
// linked (open), and the bytes written to it, which reach the file when it is unlinked.
struct DataFilterRecord {
    std::string file;  // a Windows path (UTF-8)
    std::string mode;  // "read" or "write"
    bool linked = false;
    std::string bytes;
};

// A host application context the plug-in opened and has not closed.
struct AppContextRecord {
    ObjectId id = 0;
    std::string panelEvent;  // the type of the panel event it was opened in; empty: outside one
};

// The record of an id in a list of records; null when none has it.
template <class R>
R* FindRecord(std::vector<R>& records, ObjectId id)
{
    for (R& r : records) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

}  // namespace hostsim
