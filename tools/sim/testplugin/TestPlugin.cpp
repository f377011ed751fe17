// A minimal plug-in for testing the harness: on start-up it acquires the suites it needs,
// registers the tool "Test Tool" (and "Test Tool 2" in the same group), the Edit-menu item
// "TestItem", a selection notifier and the annotator "Test Annotator"; it remembers the cursor
// of "AI Track Cursor" and draws a small red cross there on "AI Draw"; a mouse down adds a
// two-point path from the view centre to the click; the menu item shows an alert and counts
// notifications in it.

#include <cstdio>
#include <string>

#include "sdk/Sdk.h"

namespace {

// Suite tables filled by Startup; every handler reads them through gSuites, so none may be called
// before Startup succeeded.
struct Suites {
    const ToolSuite* tool = nullptr;
    const MenuSuite* menu = nullptr;
    const NotifierSuite* notifier = nullptr;
    const AnnotatorSuite* annotator = nullptr;
    const AnnotatorDrawerSuite* drawer = nullptr;
    const DocumentViewSuite* view = nullptr;
    const ArtSuite* art = nullptr;
    const PathSuite* path = nullptr;
    const UserSuite* user = nullptr;
    const UnicodeStringSuite* strings = nullptr;
};

Suites gSuites;
// Last cursor reported by track-cursor, in artwork coordinates; Draw converts it to view
// coordinates on each draw.
ArtworkPoint gCursor;
// Counts selection notifications since start-up; the menu handler reads it and never resets it.
int gNotifications = 0;
ToolHandle gTool = nullptr;
MenuItemHandle gItem = nullptr;

// Looks a suite up by its own kName and kVersion through the basic suite and stores its table in
// *out.
template <class S>
HostErr Acquire(const BasicSuite* basic, const S** out)
{
    return basic->AcquireSuite(S::kName, S::kVersion, reinterpret_cast<const void**>(out));
}

// Uses gSuites.strings, so it can be called only after the Unicode string suite was acquired.
UnicodeString Text(const char* utf8)
{
    UnicodeString s;
    gSuites.strings->Initialize(&s, utf8, kUtf8Encoding);
    return s;
}

HostErr Startup(MessageData* d)
{
    const BasicSuite* b = d->basic;
    HostErr e = kNoErr;
    // Each assignment inside the chain stops it at the first nonzero error, which Startup returns;
    // suites acquired before it are not released here.
    if ((e = Acquire(b, &gSuites.tool)) || (e = Acquire(b, &gSuites.menu)) ||
        (e = Acquire(b, &gSuites.notifier)) || (e = Acquire(b, &gSuites.annotator)) ||
        (e = Acquire(b, &gSuites.drawer)) || (e = Acquire(b, &gSuites.view)) ||
        (e = Acquire(b, &gSuites.art)) || (e = Acquire(b, &gSuites.path)) ||
        (e = Acquire(b, &gSuites.user)) || (e = Acquire(b, &gSuites.strings))) {
        return e;
    }
    AddToolData data;
    data.title = Text("Test Tool");
    data.tooltip = Text("시험 도구");
    data.normalIconId = 201;
    if ((e = gSuites.tool->AddTool(d->self, "Test Tool", &data, 1, &gTool))) return e;
    std::int16_t first = 0;
    // The first tool's number is looked up by name so that the second tool can join its group and
    // toolset.
    if ((e = gSuites.tool->GetToolNumberFromName("Test Tool", &first))) return e;
    AddToolData second;
    second.title = Text("Test Tool 2");
    second.sameGroupAs = first;
    second.sameToolsetAs = first;
    ToolHandle tool2 = nullptr;
    if ((e = gSuites.tool->AddTool(d->self, "Test Tool 2", &second, 1, &tool2))) return e;
    MenuData menu;
    menu.groupName = "Edit";
    menu.itemText = Text("Test item");
    if ((e = gSuites.menu->AddMenuItem(d->self, "TestItem", &menu, 0, &gItem))) return e;
    NotifierHandle n = nullptr;
    if ((e = gSuites.notifier->AddNotifier(d->self, "TestPlugin",
                                           "AI Art Selection Changed Notifier", &n)))
        return e;
    AnnotatorHandle a = nullptr;
    if ((e = gSuites.annotator->AddAnnotator(d->self, "Test Annotator", &a))) return e;
    // Startup's result is that of activating the annotator.
    return gSuites.annotator->SetAnnotatorActive(a, true);
}

HostErr Draw(AnnotatorMessage* m)
{
    ViewPoint c;
    // When the conversion fails, nothing is drawn and its error goes back to the caller.
    if (HostErr e = gSuites.view->ArtworkPointToViewPoint(m->view, &gCursor, &c)) return e;
    const RgbColor red{65535, 0, 0};
    gSuites.drawer->SetColor(m->drawer, &red);
    gSuites.drawer->SetLineWidth(m->drawer, 2.0);
    gSuites.drawer->DrawLine(m->drawer, {c.x - 5, c.y}, {c.x + 5, c.y});
    gSuites.drawer->DrawLine(m->drawer, {c.x, c.y - 5}, {c.x, c.y + 5});
    // The control points (c.x + 10, c.y) and (c.x + 10, c.y + 10) and the end point (c.x, c.y +
    // 10) make one cubic, as the count 1 says, starting at c.
    const ViewPoint triple[3] = {{c.x + 10, c.y}, {c.x + 10, c.y + 10}, {c.x, c.y + 10}};
    gSuites.drawer->DrawBezier(m->drawer, c, triple, 1, false);
    return kNoErr;
}

HostErr MouseDown(ToolMessage* m)
{
    ArtworkPoint center;
    if (HostErr e = gSuites.view->GetDocumentViewCenter(nullptr, &center)) return e;
    ArtHandle art = nullptr;
    if (HostErr e = gSuites.art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art)) return e;
    // Each anchor has both handles on its own point, so the two-point path is a straight line from
    // the view centre to the click.
    const PathSegment segs[2] = {{center, center, center, true},
                                 {m->cursor, m->cursor, m->cursor, true}};
    // Inserts both segments at index -1 and returns the path suite's error.
    return gSuites.path->InsertPathSegments(art, -1, 2, segs);
}

}  // namespace

// Dispatches on the caller and selector strings; the one message pointer is cast to the type each
// pair carries, and any other pair returns kNoErr.
extern "C" __attribute__((visibility("default"))) HostErr PluginMain(const char* caller,
                                                                     const char* selector,
                                                                     void* message)
{
    const std::string c = caller;
    const std::string s = selector;
    auto* d = static_cast<MessageData*>(message);
    if (c == kCallerInterface && s == kSelectorStartup) return Startup(d);
    if (c == kCallerTool && s == kSelectorTrackCursor) {
        gCursor = static_cast<ToolMessage*>(message)->cursor;
        return kNoErr;
    }
    if (c == kCallerTool && s == kSelectorMouseDown)
        return MouseDown(static_cast<ToolMessage*>(message));
    if (c == kCallerAnnotation && s == kSelectorDraw)
        return Draw(static_cast<AnnotatorMessage*>(message));
    if (c == kCallerNotifier && s == kSelectorNotify) {
        ++gNotifications;
        return kNoErr;
    }
    if (c == kCallerMenu && s == kSelectorGoMenuItem) {
        const std::string text = "notifications: " + std::to_string(gNotifications);
        // The text is built on each choice of the item from the current count, for example
        // "notifications: 3" after three selection changes.
        return gSuites.user->MessageAlert(Text(text.c_str()));
    }
    return kNoErr;
}
