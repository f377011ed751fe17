// The scenario runner with an in-process plug-in: registrations, the messages the host sends,
// the recording drawer, notifier order, panels, and the messages for bad lines.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hostsim/DocumentWriter.h"
#include "hostsim/HostApp.h"
#include "hostsim/Json.h"
#include "hostsim/Scenario.h"
#include "platform/Control.h"
#include "platform/Windows.h"

namespace {

using hostsim::HostApp;

// A plug-in of the test: three tools in two groups, a submenu with two items, two notifiers of
// one type, an annotator that draws at the cursor, a panel with a flyout. Each message it gets
// is noted in gSeen.
std::vector<std::string> gSeen;
// The cursor of the last tool message. The annotator draws at it, so a draw that follows a move
// uses the moved point.
ArtworkPoint gCursor;
// Set from every message before the plug-in asks for any suite; Get used before the first message
// would dereference null.
const BasicSuite* gBasic = nullptr;

// The result of AcquireSuite is ignored; because s starts null, a suite the call does not hand
// back comes out as null.
template <class S>
const S* Get()
{
    const void* s = nullptr;
    gBasic->AcquireSuite(S::kName, S::kVersion, &s);
    return static_cast<const S*>(s);
}

UnicodeString Text16(const char16_t* s) { return UnicodeString{s}; }

// The name's bytes are widened one by one. sameAs sets both group and toolset: kNewToolGroupOrSet
// starts a new group, and a tool number joins that tool's group.
HostErr AddTool(PluginRef self, const char* name, int16_t sameAs)
{
    AddToolData d;
    d.title.units = std::u16string(name, name + std::char_traits<char>::length(name));
    d.sameGroupAs = d.sameToolsetAs = sameAs;
    ToolHandle t = nullptr;
    const ToolSuite* tools = Get<ToolSuite>();
    // A scenario that refuses the Tool suite reaches this return, and the runner then reports that
    // start-up failed with S!FD.
    if (tools == nullptr) return kSuiteNotFoundErr;  // start-up fails as a plug-in's would
    return tools->AddTool(self, name, &d, 1, &t);
}

void FlyoutHandler(PanelHandle, uint32_t id) { gSeen.push_back("flyout " + std::to_string(id)); }

// The order of registration matters to the test: tools 0, 1 and 2; a top item under Edit whose
// submenu Group1 holds ItemA and a disabled ItemB; two selection-change notifiers and one
// view-change notifier; an active annotator; and a shown panel with flyout item 1.
HostErr Startup(MessageData* d)
{
    int16_t first = 0;
    if (HostErr e = AddTool(d->self, "First Tool", kNewToolGroupOrSet)) return e;
    // First Tool's number is looked up so that Second Tool can join its group.
    Get<ToolSuite>()->GetToolNumberFromName("First Tool", &first);
    if (HostErr e = AddTool(d->self, "Second Tool", first)) return e;
    if (HostErr e = AddTool(d->self, "Other Group Tool", kNewToolGroupOrSet)) return e;
    const MenuSuite* menu = Get<MenuSuite>();
    MenuData top;
    top.groupName = "Edit";
    top.itemText = Text16(u"1. 모음");
    MenuItemHandle item = nullptr;
    if (HostErr e = menu->AddMenuItem(d->self, "Basic", &top, 0, &item)) return e;
    MenuGroupHandle group = nullptr;
    if (HostErr e = menu->AddMenuGroupAsSubMenu("Group1", 0, item, &group)) return e;
    for (const char* name : {"ItemA", "ItemB"}) {
        MenuData data;
        data.groupName = "Group1";
        data.itemText = Text16(u"항목");
        MenuItemHandle i = nullptr;
        if (HostErr e = menu->AddMenuItem(d->self, name, &data, 0, &i)) return e;
        // ItemB is disabled, so the scenario line "menu ItemB" must fail with "is disabled".
        if (std::string(name) == "ItemB") menu->DisableItem(i);
    }
    NotifierHandle n = nullptr;
    Get<NotifierSuite>()->AddNotifier(d->self, "one", "AI Art Selection Changed Notifier", &n);
    Get<NotifierSuite>()->AddNotifier(d->self, "two", "AI Art Selection Changed Notifier", &n);
    Get<NotifierSuite>()->AddNotifier(d->self, "other", "AI Document View Changed Notifier", &n);
    AnnotatorHandle a = nullptr;
    Get<AnnotatorSuite>()->AddAnnotator(d->self, "Test Annotator", &a);
    Get<AnnotatorSuite>()->SetAnnotatorActive(a, true);
    FlyoutMenuHandle flyout = nullptr;
    Get<PanelFlyoutMenuSuite>()->Create(&flyout);
    Get<PanelFlyoutMenuSuite>()->AppendItem(flyout, 1, Text16(u"도구 양식 설정"));
    PanelHandle panel = nullptr;
    Get<PanelSuite>()->Create(d->self, Text16(u"Sorvane"), Text16(u"Sorvane"), 3, {190, 190}, false,
                              flyout, nullptr, &panel);
    Get<PanelSuite>()->SetFlyoutMenuHandler(panel, &FlyoutHandler);
    return Get<PanelSuite>()->Show(panel, true);
}

// Each message is noted as caller/selector. Notifier messages add their type, and tool messages
// add the cursor cut to whole numbers and the modifier bits. Annotation messages draw a dashed
// blue shape and a text at the cursor, and menu messages raise an alert.
HostErr TestPluginMain(const char* caller, const char* selector, void* message)
{
    auto* d = static_cast<MessageData*>(message);
    gBasic = d->basic;
    std::string seen = std::string(caller) + "/" + selector;
    const std::string c = caller, s = selector;
    // Startup is noted before the registrations, so it comes first in gSeen even when one of them
    // fails.
    if (c == kCallerInterface && s == kSelectorStartup) {
        gSeen.push_back(seen);
        return Startup(d);
    }
    if (c == kCallerNotifier) {
        auto* m = static_cast<NotifierMessage*>(message);
        seen += std::string(" ") + m->type;
    }
    if (c == kCallerTool) {
        auto* m = static_cast<ToolMessage*>(message);
        gCursor = m->cursor;
        seen += " " + std::to_string(static_cast<int>(m->cursor.x)) + "," +
                std::to_string(static_cast<int>(m->cursor.y)) + " mods " +
                std::to_string(m->event.modifiers);
    }
    if (c == kCallerAnnotation) {
        auto* m = static_cast<AnnotatorMessage*>(message);
        const AnnotatorDrawerSuite* drawer = Get<AnnotatorDrawerSuite>();
        ViewPoint v;
        // At zoom 2 in a 1024 by 768 view centred on (300, 200), the cursor (310, 200) maps to 512
        // + 10 * 2 = 532 across and 384 down.
        Get<DocumentViewSuite>()->ArtworkPointToViewPoint(m->view, &gCursor, &v);
        const RgbColor blue{0, 0, 65535};
        drawer->SetColor(m->drawer, &blue);
        drawer->SetLineDashed(m->drawer, true);
        const float dashes[2] = {6, 3};
        drawer->SetLineDashedEx(m->drawer, dashes, 2);
        // One cubic segment: two control points and an end point 5 pixels right and down. From
        // (532, 384) this gives the preview's "C537 384 537 389 532 389".
        const ViewPoint t[3] = {{v.x + 5, v.y}, {v.x + 5, v.y + 5}, {v.x, v.y + 5}};
        drawer->DrawBezier(m->drawer, v, t, 1, true);
        drawer->DrawText(m->drawer, Text16(u"힌트"), v, true);
        // A 10-pixel square about the point, so its left edge is 532 - 5 = 527.
        const ViewRect r{v.x - 5, v.y - 5, v.x + 5, v.y + 5};
        Get<AnnotatorSuite>()->InvalAnnotationRect(nullptr, &r);
    }
    if (c == kCallerMenu) Get<UserSuite>()->MessageAlert(Text16(u"메뉴"));
    gSeen.push_back(seen);
    return kNoErr;
}

// The load callback hands back the given entry. A null entry also sets "no module here", which the
// runner reports on the startup line.
hostsim::ScenarioResult RunScenario(HostApp& host, const std::string& text,
                                    PluginMainFunction entry = &TestPluginMain)
{
    hostsim::ScenarioOptions options;
    options.loadPlugin = [entry](std::string* error) -> PluginMainFunction {
        if (entry == nullptr) *error = "no module here";
        return entry;
    };
    hostsim::ScenarioRunner runner(host, options);
    return runner.Run(text, "test.scn");
}

TEST(Scenario, MessagesRegistrationsAndDrawing)
{
    platform::control::Reset();
    gSeen.clear();
    HostApp host;
    const auto r = RunScenario(host, R"(
document new 600 400
view 300 200 2
startup
tool 0
move 310 200 shift alt
click 320 210 cmd
tool 2
tool "Second Tool"
menu ItemA
notify "AI Art Selection Changed Notifier"
deselect-tool
)");
    ASSERT_TRUE(r.ok) << r.message;
    // Shift with alt gives modifier bits 2560 and cmd gives 256. A move brings an annotation pass
    // after the tracking message. Choosing another tool sends Deselect to the current tool first.
    // The notify line reaches both selection notifiers, so it appears twice.
    const std::vector<std::string> expected = {
        "SP Interface/Startup",
        "AI Tool/AI Select 0,0 mods 0",
        "AI Tool/AI Track Cursor 310,200 mods 2560",
        "AI Annotation/AI Draw",
        "AI Tool/AI Mouse Down 320,210 mods 256",
        "AI Tool/AI Mouse Up 320,210 mods 256",
        "AI Tool/AI Deselect 0,0 mods 0",
        "AI Tool/AI Select 0,0 mods 0",
        "AI Tool/AI Deselect 0,0 mods 0",
        "AI Tool/AI Select 0,0 mods 0",
        "AI Menu/AI Go",
        "AI Notifier/AI Notify AI Art Selection Changed Notifier",
        "AI Notifier/AI Notify AI Art Selection Changed Notifier",
        "AI Tool/AI Deselect 0,0 mods 0",
    };
    EXPECT_EQ(gSeen, expected);

    // Host tool numbers count the registrations from 0, whatever the groups.
    EXPECT_EQ(host.FindToolByNumber(1)->name, "Second Tool");
    EXPECT_EQ(host.FindToolByNumber(2)->name, "Other Group Tool");
    EXPECT_EQ(host.FindToolByNumber(3), nullptr);
    EXPECT_EQ(host.FindToolByNumber(-1), nullptr);

    // The last annotation pass, in view pixels (zoom 2, view 1024 x 768 centred on 300, 200).
    ASSERT_EQ(host.drawing.size(), 2u);
    const hostsim::DrawCall& bez = host.drawing[0];
    EXPECT_EQ(bez.op, "bezier");
    EXPECT_EQ(bez.start.x, 532);
    EXPECT_EQ(bez.start.y, 384);
    EXPECT_TRUE(bez.fill);
    EXPECT_TRUE(bez.dashed);
    EXPECT_EQ(bez.dashes, (std::vector<float>{6, 3}));
    EXPECT_EQ(bez.color.blue, 65535);
    EXPECT_EQ(host.drawing[1].text, "힌트");
    ASSERT_EQ(host.invalidatedRects.size(), 1u);
    EXPECT_EQ(host.invalidatedRects[0].left, 527);
    const std::string preview = hostsim::WritePreviewSvg(host);
    EXPECT_NE(preview.find("<path d=\"M532 384 C537 384 537 389 532 389\" fill=\"#0000ff\""),
              std::string::npos)
        << preview;

    auto json = hostsim::ParseJson(hostsim::WriteStateJson(host));
    ASSERT_TRUE(json);
    auto& j = *json;
    EXPECT_EQ(j["alerts"][0], "메뉴");
    EXPECT_EQ(j["menus"][0]["submenu"], "Group1");
    EXPECT_EQ(j["menus"][1]["group"], "Group1");
    // menus[0] is the top item holding the submenu, menus[1] is ItemA and menus[2] is the disabled
    // ItemB.
    EXPECT_FALSE(j["menus"][2]["enabled"].get<bool>());
    EXPECT_EQ(j["notifiers"].size(), 3u);
    // Second Tool shares group 0 with First Tool, and Other Group Tool starts group 1.
    EXPECT_EQ(j["tools"][1]["group"], 0.0);
    EXPECT_EQ(j["tools"][2]["group"], 1.0);
    EXPECT_TRUE(j["panels"][0]["shown"].get<bool>());
    EXPECT_EQ(j["panels"][0]["flyout"][0]["text"], "도구 양식 설정");

    // The panel has a platform window; its flyout reaches the handler.
    PlatformWindowHandle window = nullptr;
    ASSERT_EQ(HostApp::Suite<PanelSuite>()->GetPlatformWindow(
                  host.ToHandle<PanelHandle>(host.panels[0].id), &window),
              kNoErr);
    EXPECT_TRUE(platform::IsWindow(static_cast<platform::WindowHandle>(window)));
    // Choosing flyout item 1 reaches FlyoutHandler, which notes it last in gSeen.
    EXPECT_TRUE(host.ChooseFlyoutItem(host.panels[0].id, 1));
    EXPECT_EQ(gSeen.back(), "flyout 1");

    // Every registration and message is in the log.
    const std::string log = hostsim::WriteLogLines(host);
    EXPECT_NE(log.find(R"({"call":"AddTool","name":"Second Tool")"), std::string::npos);
    EXPECT_NE(log.find(R"({"call":"MessageAlert","text":"메뉴","result":"0"})"), std::string::npos);
    platform::control::Reset();
}

TEST(Scenario, StartupSendsTheApplicationStartedNotifierAndShutdownTheShutdownNotifier)
{
    gSeen.clear();
    HostApp host;
    // At startup the plug-in stores a pointer in globals and registers both application notifiers.
    // Any later message that comes back without that pointer fails with kCantHappenErr, which
    // would stop the scenario.
    PluginMainFunction entry = [](const char* caller, const char* selector,
                                  void* message) -> HostErr {
        auto* d = static_cast<MessageData*>(message);
        const std::string c = caller, s = selector;
        if (c == kCallerInterface && s == kSelectorStartup) {
            const void* suite = nullptr;
            d->basic->AcquireSuite(NotifierSuite::kName, NotifierSuite::kVersion, &suite);
            NotifierHandle n = nullptr;
            for (const char* type :
                 {"AI Application Started Notifier", "AI Application Shutdown Notifier"}) {
                static_cast<const NotifierSuite*>(suite)->AddNotifier(d->self, "base", type, &n);
            }
            d->globals = reinterpret_cast<void*>(0x5151);  // the plug-in's object pointer
        } else if (d->globals != reinterpret_cast<void*>(0x5151)) {
            return kCantHappenErr;  // the host must hand the pointer back
        }
        std::string seen = c + "/" + s;
        if (c == kCallerNotifier)
            seen += std::string(" ") + static_cast<NotifierMessage*>(message)->type;
        gSeen.push_back(seen);
        return kNoErr;
    };
    ASSERT_TRUE(
        RunScenario(host, "document new 10 10\nstartup\nreload\nunload\nshutdown\n", entry).ok);
    // The started notifier follows startup at once. Reload and unload arrive as access messages,
    // and the shutdown notifier comes before the shutdown message.
    EXPECT_EQ(
        gSeen,
        (std::vector<std::string>{
            "SP Interface/Startup", "AI Notifier/AI Notify AI Application Started Notifier",
            "SP Access/Reload", "SP Access/Unload",
            "AI Notifier/AI Notify AI Application Shutdown Notifier", "SP Interface/Shutdown"}));
}

TEST(Scenario, BadLinesStopWithTheirLineNumberAndAMessage)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // Each case gives a script, the line at which it must stop, and a part of the message that
    // must appear; line numbers count comments and blank lines too.
    const Case cases[] = {
        {"bogus", 1, "unknown command 'bogus'"},
        {"# comment\n\ndocument new 10 10\npath 1,2 3", 4,
         "expected a point X,Y or an option, got '3'"},
        {"document new 10 10\ncurve 1,2,3,4,5", 2, "expected a segment AX,AY,IX,IY,OX,OY"},
        {"document new 10 10\npath 1,1 fill=1,2", 2, "fill=rgb:R,G,B or fill=none expected"},
        {"document new 10 10\npath 1,1 stroke=rgb:1,0", 2, "stroke=rgb:R,G,B or stroke=none"},
        {"document new 10 10\npath 1,1 fill=gray:", 2, "fill=gray:G, fill=rgb:R,G,B"},
        {"document new 10 10\npath 1,1 dash=0,0", 2, "dash=D,G expected"},
        {"document new 10 10\npath 1,1 dash=4,-2", 2, "dash=D,G expected"},
        {"document new 10 10\ntext 1 2", 2, "usage: text X Y \"TEXT\""},
        {"document new 10 10\ntext 1 y \"a\"", 2, "needs the point as two numbers"},
        {"document new 10 10\npath 1,1\ncompound 1 1", 3, "compound: art 1 is given twice"},
        {"document new 10 10\ncompound 7", 2, "compound: art 7 is no art of the current"},
        {"document new 10 10\ntext 1 1 a\ncompound 1", 3, "compound: art 1 is no path"},
        {"document new 10 10\npath 1,1\ngroup 1 x", 3, "group: 'x' is not an art id"},
        {"document new 10 10\npath 1,1\npath 2,2\ngroup 1 2\ngroup 3 1", 5,
         "art 1 lies inside another"},
        {"document new 10 10\npath", 2, "needs at least one point"},
        {"view 1 2 3", 1, "needs a document"},
        {"document new 10 10\nview 1 2 0", 2, "ZOOM above 0"},
        {"document new -1 10", 1, "usage: document new W H"},
        {"tool X", 1, "needs the plug-in: add a startup line before it"},
        {"startup\noffer-suite \"AI Art Suite\" 19", 2, "offer-suite must come before startup"},
        {"offer-suite \"AI Art Suite\" nineteen", 1, "is not a version number"},
        {"document new 10 10\nselect 99", 2, "no art with id '99'"},
        {"startup\npanel com.example.panel key=value", 2,
         "no HTML panel has the extension id 'com.example.panel'"},
        {"panel com.adobe.illustrator.SorvaneUI.ToolPanel a=1", 1, "needs the plug-in"},
        {"startup\npanel com.adobe.illustrator.SorvaneUI.ToolPanel a=1", 2,
         "nobody listens to the events of com.adobe.illustrator.SorvaneUI.ToolPanel "
         "(com.adobe.csxs.events.getToolValue)"},
        {"startup\npanel com.adobe.illustrator.SorvaneUI.ToolPanel a=1 closePanel", 2,
         "'closePanel' is no KEY=VALUE or KEY@=FILE"},
        {"startup\npanel com.adobe.illustrator.SorvaneUI.ToolPanel a@=no/such/file", 2,
         "cannot read no/such/file"},
        {"startup\nrefuse-plugplug", 2, "refuse-plugplug must come before startup"},
        {"refuse-plugplug PlugPlugDispatch", 1,
         "no function 'PlugPlugDispatch' (it has PlugPlugLoadExtension, "},
        {"ui-theme grey", 1, "usage: ui-theme light/dark"},
        {"fonts \"Unterminated", 1, "unterminated quote"},
        {"startup\ntool \"No Such Tool\"", 2, "no registered tool 'No Such Tool'"},
        {"startup\nmove 1 2", 2, "needs a selected tool"},
        {"startup\ntool 0\nmove 1 2 ctrl", 3, "unknown modifier 'ctrl'"},
        {"startup\ntool-param number 0 2", 2, "tool-param needs a selected tool"},
        {"startup\ntool 0\ntool-param colour 0 1", 3, "number, check or option expected"},
        {"startup\ntool 0\ntool-param option 4 1", 3, "the INDEX is 0, 1, 2 or 3, got '4'"},
        {"startup\ntool 0\ntool-param check 0 on", 3, "VALUE is a whole number from 0"},
        {"startup\ntool 0\ntool-param number 0", 3,
         "usage: tool-param number/check/option INDEX VALUE"},
        {"startup\nmenu ItemB", 2, "is disabled"},
        {"startup\nmenu Nothing", 2, "no menu item named 'Nothing'"},
        {"startup\nstartup", 2, "startup was sent already"},
        {"save-svg out.svg", 1, "needs a document"},
        {"refuse-suite \"AI Tool Suite\"\nstartup\ntool 0", 3, "start-up failed with S!FD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a reset platform and a fresh host, so no registration or document carries
        // over to the next case.
        platform::control::Reset();
        HostApp host;
        const auto r = RunScenario(host, c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        // rfind with position 0 checks that the message starts with the file name and line number.
        EXPECT_EQ(r.message.rfind("test.scn:" + std::to_string(c.line) + ": ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
    platform::control::Reset();
    HostApp host;
    // Without a plug-in entry, startup fails with the loader's own error after the file and line
    // prefix.
    const auto r = RunScenario(host, "startup", nullptr);
    EXPECT_EQ(r.message, "test.scn:1: startup: no module here");
}

// Text, compound paths, groups, paints and dashes as the set-up lines make them.
TEST(Scenario, TextContainersPaintsAndDashes)
{
    platform::control::Reset();
    HostApp host;
    // Art ids count up from 1 in the order the lines make them: paths 1 to 3, the text 4, the
    // compound path 5 and the group 6.
    const auto r = RunScenario(host,
                               "document new 100 100\n"
                               "path 0,0 10,0 10,10 closed fill=gray:0.5 stroke=rgb:1,0,0.25 "
                               "dash=4,2 width=2\n"                                      // 1
                               "path 2,2 4,2 4,4 closed fill=rgb:0,0,1 stroke=gray:1\n"  // 2
                               "path 50,50 60,60\n"                                      // 3
                               "text 5 6 \"가 a\"\n"                                     // 4
                               "compound 1 2\n"                                          // 5
                               "group 5 4\n");                                           // 6
    ASSERT_TRUE(r.ok) << r.message;
    const hostsim::Document& doc = *host.CurrentDocument();
    const hostsim::Art* first = doc.FindArt(1);
    EXPECT_EQ(first->style.fill.color.kind, kGrayColor);
    EXPECT_EQ(first->style.fill.color.gray, 0.5);
    EXPECT_EQ(first->style.stroke.color.kind, kThreeColor);
    EXPECT_EQ(first->style.stroke.color.blue, 0.25);
    EXPECT_EQ(first->style.stroke.width, 2.0);
    EXPECT_EQ(first->style.stroke.dash.length, 2);
    EXPECT_EQ(first->style.stroke.dash.array[0], 4.0f);
    EXPECT_EQ(first->style.stroke.dash.array[1], 2.0f);
    // The compound path's paths take the first one's paint.
    EXPECT_EQ(doc.FindArt(2)->style.fill.color.kind, kGrayColor);
    EXPECT_EQ(doc.FindArt(5)->kind, hostsim::ArtKind::Compound);
    EXPECT_EQ(doc.FindArt(5)->children, (std::vector<hostsim::ObjectId>{1, 2}));
    const hostsim::Art* text = doc.FindArt(4);
    EXPECT_EQ(text->kind, hostsim::ArtKind::Text);
    EXPECT_EQ(text->text, u"가 a");
    EXPECT_EQ(text->anchor.x, 5.0);
    EXPECT_EQ(text->anchor.y, 6.0);
    // The group takes the place of its first art, below the path made after it.
    EXPECT_EQ(doc.FindArt(6)->children, (std::vector<hostsim::ObjectId>{5, 4}));
    // The group takes the compound path's place in the layer, so it comes before path 3.
    EXPECT_EQ(doc.FindArt(doc.layers[0].root)->children, (std::vector<hostsim::ObjectId>{6, 3}));
}

// "select all" selects as the host's Select All does: the top-level arts of the layers that are
// neither locked nor hidden, but not an art that is itself locked or hidden; "select ID" adds an
// art wherever it lies.
TEST(Scenario, SelectAllLeavesLockedAndHiddenLayersAndArtsOut)
{
    platform::control::Reset();
    HostApp host;
    ASSERT_TRUE(RunScenario(host,
                            "document new 100 100\n"
                            "path 0,0 10,0\n"  // 1, "Layer 1"
                            "layer Locked locked\n"
                            "path 0,10 10,10\n"  // 2
                            "layer Hidden hidden\n"
                            "path 0,20 10,20\n"  // 3
                            "layer Both locked hidden\n"
                            "path 0,30 10,30\n"  // 4
                            "layer Open\n"
                            "path 0,40 10,40\n"  // 5
                            "path 0,50 10,50\n"  // 6, locked below
                            "path 0,60 10,60\n"  // 7, hidden below
                            "path 0,70 10,70\n"  // 8
                            "path 0,80 10,80\n"  // 9
                            "group 8 9\n")       // 10
                    .ok);
    hostsim::Document& doc = *host.CurrentDocument();
    // These attributes are set on the document directly, after the first run and before the
    // second.
    doc.FindArt(6)->userAttrs |= kArtLocked;
    doc.FindArt(7)->userAttrs |= kArtHidden;
    // A second run on the same host works on the document it already has.
    ASSERT_TRUE(RunScenario(host, "select all\n").ok);
    const auto selected = [&](hostsim::ObjectId id) {
        return (doc.FindArt(id)->userAttrs & kArtSelected) != 0;
    };
    const struct {
        hostsim::ObjectId id;
        bool selected;
    } expected[] = {{1, true}, {2, false}, {3, false}, {4, false},
                    {5, true}, {6, false}, {7, false}, {10, true}};
    for (const auto& e : expected) EXPECT_EQ(selected(e.id), e.selected) << e.id;
    // An id given to select is selected even in a hidden layer, here art 3.
    ASSERT_TRUE(RunScenario(host, "select none\nselect 3\n").ok);
    EXPECT_TRUE(selected(3));
    EXPECT_FALSE(selected(1));
}

TEST(Scenario, TokensAndQuotes)
{
    std::vector<std::string> t;
    std::string error;
    // Quotes join words into one token. A # that starts a token ends the line, but one inside a
    // token stays, as in d#e; a backslash escapes a quote or another backslash.
    ASSERT_TRUE(
        hostsim::TokenizeScenarioLine("  offer-suite \"AI Art Suite\" 19 # why", &t, &error));
    EXPECT_EQ(t, (std::vector<std::string>{"offer-suite", "AI Art Suite", "19"}));
    ASSERT_TRUE(hostsim::TokenizeScenarioLine(R"(fonts "a \"b\" \\c" d#e)", &t, &error));
    EXPECT_EQ(t, (std::vector<std::string>{"fonts", "a \"b\" \\c", "d#e"}));
}

// The code spans of a text, in order.
std::vector<std::string> CodeSpans(std::string_view text)
{
    // Backticks are paired from the left; an opening backtick with no partner ends the scan.
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string_view::npos;) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string_view::npos) break;
        spans.emplace_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return spans;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Read in binary so the bytes are kept as they are; a missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// docs/scenarios.md's table gives each command's usage line exactly as the runner reports it:
// nothing more, nothing less.
TEST(Scenario, TheDocumentsListExactlyTheCommandsOfTheTable)
{
    std::vector<std::string> usages;
    for (const hostsim::ScenarioCommand& c : hostsim::ScenarioRunner::Commands()) {
        usages.emplace_back(c.usage);
        // Every command's usage line must begin with its name.
        EXPECT_EQ(c.usage.substr(0, c.name.size()), c.name);
    }

    const std::string docs =
        ReadFile(std::filesystem::path(SORVANE_SOURCE_DIR) / "docs/scenarios.md");
    const std::size_t table = docs.find("| command | what it does |");
    ASSERT_NE(table, std::string::npos);
    std::vector<std::string> documented;
    std::istringstream rows(docs.substr(table));
    std::string row;
    std::getline(rows, row);  // the header
    std::getline(rows, row);  // its rule
    // Rows are read until the first line that does not start with "| ", which ends the table.
    while (std::getline(rows, row) && row.rfind("| ", 0) == 0) {
        // Only the first cell counts. It ends at the first " | " after the row's opening bar, and
        // it may hold several usages, one per code span.
        const std::size_t cell = row.find(" | ", 2);
        ASSERT_NE(cell, std::string::npos) << row;
        for (const std::string& span : CodeSpans(std::string_view(row).substr(2, cell - 2)))
            documented.push_back(span);
    }
    // The lists are compared after sorting, so order is free, but a usage documented twice or
    // missing makes them differ.
    EXPECT_EQ(Sorted(documented), Sorted(usages));
}

// A scenario writes into folders that do not exist yet.
TEST(Scenario, SavesMakeTheFoldersOfTheirFiles)
{
    platform::control::Reset();
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("sorvane-scenario-" + std::to_string(getpid()));
    // The folder is removed first, so the save has to create out/deeper itself.
    std::filesystem::remove_all(base);
    HostApp host;
    hostsim::ScenarioOptions options;
    // Relative save paths in the script are taken from this base folder.
    options.baseFolder = base.string();
    hostsim::ScenarioRunner runner(host, options);
    const auto r = runner.Run("document new 10 10\nsave-json out/deeper/run.json\n", "test.scn");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(hostsim::ParseJson(ReadFile(base / "out/deeper/run.json")));
    std::filesystem::remove_all(base);
}

}  // namespace
