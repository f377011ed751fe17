// The registrations of the real plug-in at start-up as the stand-in host records them: the tool
// table against its list, the tools by group, the notifiers in order, the Edit-menu groups and
// items, the native panel, the asset groups past the menu's sixteen places and the Annotator's
// field addresses.

#include "shell/Registrations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"
#include "support/DataFiles.h"

namespace {

using shelltest::StartupTestHost;

// Returns the text after the first '='. For "k=Length Tool" that is "Length Tool". If there is no
// '=', npos + 1 wraps to 0 and the whole key comes back.
std::string DefaultTitle(const std::string& key) { return key.substr(key.find('=') + 1); }

TEST(Registrations, ToolTableMatchesItsListAndTheCatalogue)
{
    // Columns as used below: group, index in group, title key, icon id, dark icon id. Forty rows,
    // one per tool.
    const auto rows = testsupport::ReadDataTable("shell/tool_registrations.tsv");
    ASSERT_EQ(rows.size(), 40u);
    // The catalogue must be built before its per-group tool counts are compared below.
    BuildCatalog();
    // Counts the rows of each group. The emptiness check below starts at this count, so it assumes
    // each group's rows fill indexes 0 to count minus 1 without gaps.
    int used[kToolGroupCount] = {};
    for (const auto& row : rows) {
        const int g = std::stoi(row[0]);
        const int t = std::stoi(row[1]);
        // Each failure is labelled with the row's title key.
        SCOPED_TRACE(row[2]);
        const ToolRegistrationCell& cell = ToolRegistrationTable[g][t];
        ASSERT_NE(cell.titleKey, nullptr);
        // A const char* compared with a std::string goes through the string's operator==, so
        // contents are compared, not addresses.
        EXPECT_EQ(cell.titleKey, row[2]);
        EXPECT_EQ(cell.iconId, std::stoi(row[3]));
        EXPECT_EQ(cell.darkIconId, std::stoi(row[4]));
        ++used[g];
    }
    // Each group must have exactly as many rows as the catalogue has tools in it. Every cell after
    // those up to kMaxToolsPerGroup must be empty: a null key and icon 0.
    for (int g = 0; g < kToolGroupCount; ++g) {
        EXPECT_EQ(static_cast<std::size_t>(used[g]),
                  ToolCatalog.tools[static_cast<std::size_t>(g)].size());
        for (int t = used[g]; t < kMaxToolsPerGroup; ++t) {
            EXPECT_EQ(ToolRegistrationTable[g][t].titleKey, nullptr);
            EXPECT_EQ(ToolRegistrationTable[g][t].iconId, 0);
        }
    }
}

// Forty tools in catalogue order: the key's default text as name and title, the Korean title as
// tooltip, the icons of the table, one host group and toolset per catalogue group.
TEST(Registrations, ToolsAreAddedGroupByGroup)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    const Sorvane& plugin = *t.Plugin();
    ASSERT_EQ(t.host.tools.size(), 40u);
    // n walks the host's flat tool list across all groups. This holds only if the tools are
    // registered group by group in catalogue order.
    std::size_t n = 0;
    for (int g = 0; g < kToolGroupCount; ++g) {
        const auto& tools = ToolCatalog.tools[static_cast<std::size_t>(g)];
        // The group's first tool is the reference: every tool of the group must share its host
        // group and its toolset.
        const hostsim::ToolRecord& first = t.host.tools[n];
        for (std::size_t i = 0; i < tools.size(); ++i, ++n) {
            const hostsim::ToolRecord& tool = t.host.tools[n];
            const ToolRegistrationCell& cell = ToolRegistrationTable[g][i];
            SCOPED_TRACE(tool.name);
            EXPECT_EQ(tool.name, DefaultTitle(cell.titleKey));
            EXPECT_EQ(tool.title, tool.name);
            // The name and title come from the key's default text, while the tooltip is the
            // catalogue's own title.
            EXPECT_EQ(tool.tooltip, tools[i].title);
            EXPECT_EQ(tool.icon, cell.iconId);
            EXPECT_EQ(tool.darkIcon, cell.darkIconId);
            EXPECT_EQ(tool.iconType, 2);
            EXPECT_EQ(tool.options, 1);
            EXPECT_EQ(tool.group, g);
            EXPECT_EQ(tool.group, first.group);
            EXPECT_EQ(tool.toolset, first.toolset);
            // The plug-in keeps each host handle at [group][index], and it must match the id the
            // host recorded.
            EXPECT_EQ(plugin.toolHandles[g][i], t.host.ToHandle<ToolHandle>(tool.id));
        }
    }
    // Spot check of the first registration, pinning both the name derivation and the tooltip text.
    EXPECT_EQ(t.host.tools[0].name, "Length Duzoveviv Tool");
    EXPECT_EQ(t.host.tools[0].tooltip, "길이 표시 도구");
    EXPECT_EQ(plugin.toolParamChanged, 0);
}

TEST(Registrations, NotifiersAreRegisteredInOrder)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    const Sorvane& p = *t.Plugin();
    // Maps the labels in the third column of the data file to the plug-in's handle fields. at()
    // throws on a label that is not listed, which fails the test.
    const std::map<std::string, const NotifierHandle*> handles = {
        {"plugPlugSetupNotifier", &p.plugPlugSetupNotifier},
        {"documentOpenedNotifier", &p.documentOpenedNotifier},
        {"shutdownNotifier", &p.shutdownNotifier},
        {"viewChangedNotifier", &p.viewChangedNotifier},
        {"selectionChangedNotifier", &p.selectionChangedNotifier},
        {"brightnessNotifier", &p.brightnessNotifier},
        {"plugPlugSetupNotifier2", &p.plugPlugSetupNotifier2},
        {"panelValueNotifiers 1", &p.panelValueNotifiers[0]},
        {"panelValueNotifiers 2", &p.panelValueNotifiers[1]},
        {"panelValueNotifiers 3", &p.panelValueNotifiers[2]},
        {"panelValueNotifiers 4", &p.panelValueNotifiers[3]},
        {"panelValueNotifiers 5", &p.panelValueNotifiers[4]},
        {"panelValueNotifiers 6", &p.panelValueNotifiers[5]}};
    const auto rows = testsupport::ReadDataTable("shell/notifier_registrations.tsv");
    ASSERT_EQ(rows.size(), 13u);
    // The first two host notifiers belong to the framework's own start-up, so row i is compared
    // with host notifier 2 + i.
    ASSERT_EQ(t.host.notifiers.size(), 2 + rows.size());  // after the framework's two
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const hostsim::NotifierRecord& n = t.host.notifiers[2 + i];
        SCOPED_TRACE(rows[i][2]);
        EXPECT_EQ(n.name, rows[i][0]);
        EXPECT_EQ(n.type, rows[i][1]);
        EXPECT_EQ(*handles.at(rows[i][2]), t.host.ToHandle<NotifierHandle>(n.id));
    }
}

// Seven items under "Edit", each with its submenu of command items named by command id; the
// placeholder of an empty asset list is disabled; the named items are remembered.
TEST(Registrations, MenusAreTheCategoriesWithTheirCommands)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    const Sorvane& p = *t.Plugin();
    // Expected names of the seven Edit items, in registration order, matching the catalogue's
    // category order.
    const char* const names[] = {"Basic", "Plane",   "2DGraph", "3DGraph",
                                 "Extra", "Setting", "Assets"};
    std::map<std::string, MenuItemHandle> byName;
    std::vector<const hostsim::MenuItemRecord*> groups;
    // Records every item's handle by name. A later item with the same name overwrites an earlier
    // one.
    for (const hostsim::MenuItemRecord& item : t.host.menuItems) {
        byName[item.name] = t.host.ToHandle<MenuItemHandle>(item.id);
        if (item.group == "Edit") groups.push_back(&item);
    }
    ASSERT_EQ(groups.size(), 7u);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(groups[i]->name, names[i]);
        EXPECT_EQ(groups[i]->text, CommandCatalog.categoryTitles[i]);
        // Category i owns the submenu "Group" followed by i + 1. For example, Assets at index 6
        // owns Group7.
        const std::string submenu = "Group" + std::to_string(i + 1);
        EXPECT_EQ(groups[i]->submenu, submenu);
        std::vector<const hostsim::MenuItemRecord*> items;
        for (const hostsim::MenuItemRecord& item : t.host.menuItems) {
            if (item.group == submenu) items.push_back(&item);
        }
        const auto& commands = CommandCatalog.commands[i];
        ASSERT_EQ(items.size(), commands.size());
        for (std::size_t k = 0; k < items.size(); ++k) {
            EXPECT_EQ(items[k]->name, commands[k].id);
            EXPECT_EQ(items[k]->text, commands[k].title);
            // Only the empty-asset-list placeholder is registered disabled.
            EXPECT_EQ(items[k]->enabled, commands[k].id != "==No Assets==");
            // The plug-in's menuItems[category][k] must hold the host handle of the k-th item in
            // that submenu.
            EXPECT_EQ(p.menuItems[i][k], t.host.ToHandle<MenuItemHandle>(items[k]->id));
        }
    }
    EXPECT_EQ(t.host.FindMenuItemByName("Basic")->text, "1. 일러스트레이터 일반");
    EXPECT_FALSE(t.host.FindMenuItemByName("==No Assets==")->enabled);

    // Seven items the plug-in keeps in fields of their own. The byName lookup inserts a null
    // handle for an unknown name, and EXPECT_NE above catches a null field.
    const struct {
        const char* name;
        MenuItemHandle handle;
    } named[] = {{"drawPiecewiseGraph", p.piecewiseMenuItem},
                 {"WidthSetting", p.settingMenuItem},
                 {"ParameterControl", p.parameterControlMenuItem},
                 {"DoImmediately", p.doImmediatelyMenuItem},
                 {"3DSetting", p.setting3DMenuItem},
                 {"PrintHelpMessage", p.printHelpMessageMenuItem},
                 {"OpenSettingPath", p.openSettingPathMenuItem}};
    for (const auto& n : named) {
        EXPECT_NE(n.handle, nullptr) << n.name;
        EXPECT_EQ(n.handle, byName[n.name]) << n.name;
    }
    // Pins the positions: piecewise is the first command of Extra (index 4), and open-setting-path
    // is the sixth command of Setting (index 5).
    EXPECT_EQ(p.piecewiseMenuItem, p.menuItems[4][0]);
    EXPECT_EQ(p.openSettingPathMenuItem, p.menuItems[5][5]);
}

// The native panel is made and shown at start-up, before any tool is selected.
TEST(Registrations, NativePanelIsShownWithItsFlyoutItem)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    const Sorvane& p = *t.Plugin();
    ASSERT_EQ(t.host.panels.size(), 1u);
    const hostsim::PanelRecord& panel = t.host.panels[0];
    EXPECT_EQ(panel.panelId, "Sorvane");
    EXPECT_EQ(panel.title, "Sorvane");
    // Panel state count 3, a fixed 190 by 190 minimum, and no resizing.
    EXPECT_EQ(panel.states, 3);
    EXPECT_EQ(panel.minSize.width, 190);
    EXPECT_EQ(panel.minSize.height, 190);
    EXPECT_FALSE(panel.resizable);
    EXPECT_TRUE(panel.shown);
    // The panel carries the plug-in object as user data, and its flyout calls go to
    // OnPanelFlyoutMenu.
    EXPECT_EQ(panel.userData, &p);
    EXPECT_EQ(panel.flyoutHandler, &OnPanelFlyoutMenu);
    EXPECT_EQ(p.nativePanel, t.host.ToHandle<PanelHandle>(panel.id));
    ASSERT_EQ(t.host.flyouts.size(), 1u);
    EXPECT_EQ(panel.flyout, t.host.flyouts[0].id);
    ASSERT_EQ(t.host.flyouts[0].items.size(), 1u);
    // The single flyout item has id 1, the item number OnPanelFlyoutMenu handles as the
    // drawing-style dialog.
    EXPECT_EQ(t.host.flyouts[0].items[0].first, 1u);
    EXPECT_EQ(t.host.flyouts[0].items[0].second, "도구 양식 설정");
    // -1 means no tool has been selected yet at start-up.
    EXPECT_EQ(p.toolId, -1);

    // The dot tool's size starts as the settings' dot size text; no command has run.
    EXPECT_EQ(p.toolInput.paramText[0][3][0], p.settingsMap.at("dotSize"));
    // Every entry of ranOnce must still be 0.
    for (const auto& row : p.ranOnce) {
        for (uint8_t ran : row) EXPECT_EQ(ran, 0);
    }
}

// The Assets menu holds sixteen groups; the seventeenth is reported with the asset-list problems.
TEST(Registrations, AssetGroupsPastSixteenAreReported)
{
    StartupTestHost t;
    std::string list;
    // Writes seventeen groups titled G01 to G17. Each has one asset line pointing at shape.pdf.
    for (int g = 1; g <= 17; ++g) {
        const std::string title = (g < 10 ? "G0" : "G") + std::to_string(g);
        list += "%assetsTitle=" + title + "\nA01 shape.pdf\n";
    }
    t.WriteUserFile("assets/map.txt", list);
    // The referenced file must exist so the groups are not dropped for a missing asset.
    t.WriteUserFile("assets/shape.pdf", "%PDF");
    ASSERT_EQ(t.Startup(), kNoErr);
    const Sorvane& p = *t.Plugin();
    std::vector<std::string> items;
    for (const hostsim::MenuItemRecord& item : t.host.menuItems) {
        if (item.group == "Group7") items.push_back(item.name);
    }
    // Group7 is the Assets submenu, and it stops at sixteen items, "Assets 1" to "Assets 16".
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items.front(), "Assets 1");
    EXPECT_EQ(items.back(), "Assets 16");
    EXPECT_NE(p.menuItems[6][15], nullptr);
    // Only the seventeenth group is reported, by its title, after the fixed header.
    EXPECT_EQ(p.assetListErrors, std::string(kAssetGroupsLeftOutHeader) + "그룹 'G17'\n");
}

// One plug-in field the Annotator reads through an address it was handed: set writes the
// value numbered k into the field, seen reads it back through the Annotator as text.
struct HandedField {
    // Label used in failure messages.
    std::string what;
    // Writes the value k into one plug-in field.
    std::function<void(Sorvane&, int)> set;
    // Reads the same field back through the Annotator as text.
    std::function<std::string(const Annotator&)> seen;
};

// Default stream formatting prints whole numbers without a fraction, so 101 stored in a double
// reads back "101" and matches std::to_string of the integer.
std::string Text(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::vector<HandedField> HandedFields()
{
    // Each scalar entry pairs a plug-in field with the Annotator pointer that should address it.
    // seen dereferences that pointer, so it reflects the plug-in's current value.
    std::vector<HandedField> fields = {
        {"toolId", [](Sorvane& p, int k) { p.toolId = k; },
         [](const Annotator& a) { return Text(*a.toolIdRef); }},
        {"toolGroup", [](Sorvane& p, int k) { p.toolGroup = k; },
         [](const Annotator& a) { return Text(*a.toolGroupRef); }},
        {"toolIndex", [](Sorvane& p, int k) { p.toolIndex = k; },
         [](const Annotator& a) { return Text(*a.toolIndexRef); }},
        {"currentCommandCategory", [](Sorvane& p, int k) { p.currentCommandCategory = k; },
         [](const Annotator& a) { return Text(*a.currentCommandCategoryRef); }},
        {"currentCommandIndex", [](Sorvane& p, int k) { p.currentCommandIndex = k; },
         [](const Annotator& a) { return Text(*a.currentCommandIndexRef); }},
        {"lastAxisOriginX", [](Sorvane& p, int k) { p.lastAxisOriginX = k; },
         [](const Annotator& a) { return Text(*a.lastAxisOriginXRef); }},
        {"lastAxisOriginY", [](Sorvane& p, int k) { p.lastAxisOriginY = k; },
         [](const Annotator& a) { return Text(*a.lastAxisOriginYRef); }},
        {"lastAxisUnit", [](Sorvane& p, int k) { p.lastAxisUnit = k; },
         [](const Annotator& a) { return Text(*a.lastAxisUnitRef); }},
        {"dotSize", [](Sorvane& p, int k) { p.styleSettings.dotSize = k; },
         [](const Annotator& a) { return Text(*a.dotSizeRef); }},
        {"dotBorder", [](Sorvane& p, int k) { p.styleSettings.dotBorder = k; },
         [](const Annotator& a) { return Text(*a.dotBorderRef); }},
        {"hitTolerance", [](Sorvane& p, int k) { p.styleSettings.hitTolerance = k; },
         [](const Annotator& a) { return Text(*a.hitToleranceRef); }},
        {"arrowType", [](Sorvane& p, int k) { p.styleSettings.arrowType = k; },
         [](const Annotator& a) { return Text(*a.arrowTypeRef); }},
        {"arrowRatio", [](Sorvane& p, int k) { p.styleSettings.arrowRatio = k; },
         [](const Annotator& a) { return Text(*a.arrowRatioRef); }},
        {"fontSize", [](Sorvane& p, int k) { p.styleSettings.fontSize = k; },
         [](const Annotator& a) { return Text(*a.fontSizeRef); }},
        {"stdLength", [](Sorvane& p, int k) { p.styleSettings.stdLength = k; },
         [](const Annotator& a) { return Text(*a.stdLengthRef); }},
        {"axisWidth", [](Sorvane& p, int k) { p.styleSettings.axisWidth = k; },
         [](const Annotator& a) { return Text(*a.axisWidthRef); }},
        {"origin_xPosition", [](Sorvane& p, int k) { p.styleSettings.origin_xPosition = k; },
         [](const Annotator& a) { return Text(*a.originLabelPositionRefs[0]); }},
        {"origin_yPosition", [](Sorvane& p, int k) { p.styleSettings.origin_yPosition = k; },
         [](const Annotator& a) { return Text(*a.originLabelPositionRefs[1]); }},
        {"xAxis_xPosition", [](Sorvane& p, int k) { p.styleSettings.xAxis_xPosition = k; },
         [](const Annotator& a) { return Text(*a.xAxisLabelPositionRefs[0]); }},
        {"xAxis_yPosition", [](Sorvane& p, int k) { p.styleSettings.xAxis_yPosition = k; },
         [](const Annotator& a) { return Text(*a.xAxisLabelPositionRefs[1]); }},
        {"yAxis_xPosition", [](Sorvane& p, int k) { p.styleSettings.yAxis_xPosition = k; },
         [](const Annotator& a) { return Text(*a.yAxisLabelPositionRefs[0]); }},
        {"yAxis_yPosition", [](Sorvane& p, int k) { p.styleSettings.yAxis_yPosition = k; },
         [](const Annotator& a) { return Text(*a.yAxisLabelPositionRefs[1]); }},
    };
    // Member pointers let one loop set the seven show flags. Entry i is read back through
    // showFlagRefs[i].
    const struct {
        const char* what;
        int32_t StyleSettings::*flag;
    } showFlags[kShowFlagCount] = {
        {"showDotCoordinates", &StyleSettings::showDotCoordinates},
        {"showAbsoluteCoordinates", &StyleSettings::showAbsoluteCoordinates},
        {"showRelationalCoordinates", &StyleSettings::showRelationalCoordinates},
        {"showSelectedInfo", &StyleSettings::showSelectedInfo},
        {"showSelectedLength", &StyleSettings::showSelectedLength},
        {"showSelectedArea", &StyleSettings::showSelectedArea},
        {"showSelectedLineInfo", &StyleSettings::showSelectedLineInfo},
    };
    for (int i = 0; i < kShowFlagCount; ++i) {
        fields.push_back(
            {showFlags[i].what,
             [flag = showFlags[i].flag](Sorvane& p, int k) { p.styleSettings.*flag = k; },
             [i](const Annotator& a) { return Text(*a.showFlagRefs[i]); }});
    }
    // The line widths are read by indexing the Annotator's normalLineWidths directly, without a
    // separate dereference.
    for (int i = 0; i < 5; ++i) {
        fields.push_back({"normalLineWidth " + std::to_string(i),
                          [i](Sorvane& p, int k) { p.styleSettings.normalLineWidth[i] = k; },
                          [i](const Annotator& a) { return Text(a.normalLineWidths[i]); }});
    }
    for (int i = 0; i < kDashedLineStyleCount; ++i) {
        fields.push_back(
            {"dashedLine " + std::to_string(i),
             [i](Sorvane& p, int k) {
                 // Only the width carries the test value. The other two members are fixed at 1 and
                 // 2, and only the width is read back through the pointer.
                 p.styleSettings.dashedLine[i] = DashedLineStyle{static_cast<double>(k), 1, 2};
             },
             [i](const Annotator& a) { return Text(a.dashedLineStyles[i]->width); }});
    }
    for (int i = 0; i < 3; ++i) {
        // "xyO"[i] gives the axis letter used in the labels: x, y, then O.
        const std::string axis(1, "xyO"[i]);
        fields.push_back({axis + " label font",
                          [i](Sorvane& p, int k) {
                              // Index i selects the x, y or O font string, in the same order as
                              // axisLabelFontRefs.
                              std::string* fonts[3] = {&p.styleSettings.xFont,
                                                       &p.styleSettings.yFont,
                                                       &p.styleSettings.oFont};
                              *fonts[i] = std::to_string(k);
                          },
                          [i](const Annotator& a) { return *a.axisLabelFontRefs[i]; }});
        fields.push_back(
            {axis + " label font name",
             [i](Sorvane& p, int k) {
                 const std::string text = std::to_string(k);
                 // Copies the value's digits into the plug-in's name buffer. The values here have
                 // three digits, for example 150.
                 std::strcpy(p.axisLabelFontNames[i], text.c_str());
             },
             [i](const Annotator& a) { return std::string(a.axisLabelFontNameRefs[i]); }});
        fields.push_back(
            {axis + " label style name",
             [i](Sorvane& p, int k) {
                 // The three label style names, in x, y, O order, matching labelStyleNameRefs.
                 char16_t* names[3] = {p.xLabelStyleName, p.yLabelStyleName, p.oLabelStyleName};
                 const std::string text = std::to_string(k);
                 std::copy(text.begin(), text.end(), names[i]);
                 names[i][text.size()] = u'\0';
             },
             [i](const Annotator& a) {
                 std::string text;
                 // Narrows each character back to char. The text holds only ASCII digits, so
                 // nothing is lost.
                 for (const char16_t* c = a.labelStyleNameRefs[i]; *c != u'\0'; ++c)
                     text.push_back(static_cast<char>(*c));
                 return text;
             }});
    }
    return fields;
}

// A plug-in field changed after start-up is seen at once through the Annotator, each field
// through its own address: every field gets a value of its own before any is read back.
TEST(Registrations, AnnotatorSeesThePluginFieldsThroughTheHandedAddresses)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    Sorvane& p = *t.Plugin();
    const Annotator& a = *p.annotator;
    const std::vector<HandedField> fields = HandedFields();
    // Every field gets a distinct value, 101 + k, before any is read. A pointer aimed at the wrong
    // field would then show another field's number, and a copy taken at start-up would show the
    // old value.
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k].set(p, 101 + static_cast<int>(k));
    // to_string of 101 + k matches Text of the same whole number, for example both give "123".
    for (std::size_t k = 0; k < fields.size(); ++k)
        EXPECT_EQ(fields[k].seen(a), std::to_string(101 + k)) << fields[k].what;
}

}  // namespace
