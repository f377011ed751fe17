// Registrations with the host at start-up: the Annotator, the tools, the notifiers, the Edit-menu
// items and the native tool-parameter panel.

#include "shell/Registrations.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "annotator/Annotator.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

// clang-format off
const ToolRegistrationCell ToolRegistrationTable[kToolGroupCount][kMaxToolsPerGroup] = {
    {
        {"$$$/DuzovevivTool/Str/LengthDuzovevivTool=Length Duzoveviv Tool", 201, 221},
        {"$$$/DuzovevivTool/Str/AngleDuzovevivTool=Angle Duzoveviv Tool", 202, 222},
        {"$$$/DuzovevivTool/Str/SameDuzovevivTool=Same Duzoveviv Tool", 203, 223},
        {"$$$/DuzovevivTool/Str/DotDuzovevivTool=Dot Duzoveviv Tool", 204, 224},
        {"$$$/DuzovevivTool/Str/ParallelDuzovevivTool=Parallel Duzoveviv Tool", 205, 225},
    },
    {
        {"$$$/FormatTool/Str/ToNormalLine1=To Normal Line 1", 241, 246},
        {"$$$/FormatTool/Str/ToNormalLine2=To Normal Line 2", 242, 247},
        {"$$$/FormatTool/Str/ToNormalLine3=To Normal Line 3", 243, 248},
        {"$$$/FormatTool/Str/ToNormalLine4=To Normal Line 4", 244, 249},
        {"$$$/FormatTool/Str/ToNormalLine5=To Normal Line 5", 245, 250},
        {"$$$/FormatTool/Str/ToDashedLine1=To Dashed Line 1", 261, 266},
        {"$$$/FormatTool/Str/ToDashedLine2=To Dashed Line 2", 262, 267},
        {"$$$/FormatTool/Str/ToDashedLine3=To Dashed Line 3", 263, 268},
        {"$$$/FormatTool/Str/ToDashedLine4=To Dashed Line 4", 264, 269},
        {"$$$/FormatTool/Str/ToDashedLine5=To Dashed Line 5", 265, 270},
    },
    {
        {"$$$/ConstructTool/Str/ConstructPerpendicularLine=Construct Perpendicular Line", 301, 351},
        {"$$$/ConstructTool/Str/ConstructParallelLine=Construct Parallel Line", 302, 352},
        {"$$$/ConstructTool/Str/ConstructAngleDivisionLine=Construct Angle Division Line", 303, 353},
        {"$$$/ConstructTool/Str/ConstructTangentLine=Construct Tangent Line", 304, 354},
        {"$$$/ConstructTool/Str/ConstructParallelTangent=Construct Parallel Tangent Line", 305, 355},
        {"$$$/ConstructTool/Str/ConstructTangentFromPoint=Construct Tangent Line From Point", 306, 356},
        {"$$$/ConstructTool/Str/ConstructLineByTwoPoint=Construct Line By Two Point", 307, 357},
    },
    {
        {"$$$/ConicSectionTool/Str/DrawCircle=Draw Circle", 401, 421},
        {"$$$/ConicSectionTool/Str/DrawParabola=Draw Parabola", 402, 422},
        {"$$$/ConicSectionTool/Str/DrawEllipse=Draw Ellipse", 403, 423},
        {"$$$/ConicSectionTool/Str/DrawHyperbola=Draw Hyperbola", 404, 424},
    },
    {
        {"$$$/TransformTool/Str/TranslateByReference=Translate By Reference", 441, 461},
        {"$$$/TransformTool/Str/ScaleByReference=Scale By Reference", 442, 462},
        {"$$$/TransformTool/Str/RotateAroundPoint=Rotate Around Point", 443, 463},
        {"$$$/TransformTool/Str/FlipAboutLine=Flip About Line", 444, 464},
        {"$$$/TransformTool/Str/PointSymmetric=Point Symmetric", 445, 465},
        {"$$$/TransformTool/Str/ScaleToDirection=Scale To Direction", 446, 466},
    },
    {
        {"$$$/CalculusTool/Str/DrawPolynomialApproximation=Draw Polynomial Approximation", 500, 520},
        {"$$$/CalculusTool/Str/DrawFunctionRectangle=Draw Function Rectangle", 501, 521},
        {"$$$/CalculusTool/Str/DrawIntegralArea=Draw Integral Area", 502, 522},
    },
    {
        {"$$$/EditTool/Str/FillPath=Fill Path", 600, 601},
        {"$$$/EditTool/Str/AlignSelection=Align Selection", 610, 611},
        {"$$$/EditTool/Str/GetPartialPath=Get Partial Path", 612, 613},
    },
    {
        {"$$$/AxisTool/Str/SetOriginLength=Set Origin and Length", 702, 703},
        {"$$$/AxisTool/Str/DrawAxis=Draw Axis", 700, 701},
    },
};
// clang-format on

const std::array<NotifierRegistration, kNotifierRegistrationCount> kNotifierRegistrations = {{
    {"AI CSXS PlugPlug Setup Complete", "AI CSXS PlugPlug Setup Complete"},
    {"AI Document Opened Notifier", "AI Document Opened Notifier"},
    {"AI Application Shutdown Notifier", "AI Application Shutdown Notifier"},
    {"AI Document View Changed Notifier", "AI Document View Changed Notifier"},
    {"SorvanePlugin", "AI Art Selection Changed Notifier"},
    {"SorvanePlugin", "AI UI Brightness Changed Notifier"},
    {"SorvanePlugin", "AI CSXS PlugPlug Setup Complete"},
    {"SorvanePlugin", "Sorvane Get Tool Value Notifier"},
    {"SorvanePlugin", "Sorvane Get Command Value Notifier"},
    {"SorvanePlugin", "Sorvane Get Setting Value Notifier"},
    {"SorvanePlugin", "Sorvane Get 3D Setting Value Notifier"},
    {"SorvanePlugin", "Sorvane Get Draw Piecewise Value Notifier"},
    {"SorvanePlugin", "Sorvane Get Drawing Setting Value Notifier"},
}};

// The Annotator gets addresses of the plug-in's and the style settings' fields, not copies, so
// later changes to the current tool, command, axis or settings reach it without another call.
// These pointers stay valid only while the Sorvane object and its styleSettings stay where they
// are.
void HandFieldAddresses(Sorvane& plugin, Annotator& annotator)
{
    StyleSettings& s = plugin.styleSettings;
    annotator.toolIdRef = &plugin.toolId;
    annotator.toolGroupRef = &plugin.toolGroup;
    annotator.toolIndexRef = &plugin.toolIndex;
    annotator.currentCommandCategoryRef = &plugin.currentCommandCategory;
    annotator.currentCommandIndexRef = &plugin.currentCommandIndex;
    annotator.lastAxisOriginXRef = &plugin.lastAxisOriginX;
    annotator.lastAxisOriginYRef = &plugin.lastAxisOriginY;
    annotator.lastAxisUnitRef = &plugin.lastAxisUnit;
    annotator.normalLineWidths = s.normalLineWidth;
    for (int i = 0; i < kDashedLineStyleCount; ++i)
        annotator.dashedLineStyles[i] = &s.dashedLine[i];
    annotator.dotSizeRef = &s.dotSize;
    annotator.dotBorderRef = &s.dotBorder;
    annotator.hitToleranceRef = &s.hitTolerance;
    annotator.arrowTypeRef = &s.arrowType;
    annotator.arrowRatioRef = &s.arrowRatio;
    annotator.fontSizeRef = &s.fontSize;
    annotator.stdLengthRef = &s.stdLength;
    annotator.axisWidthRef = &s.axisWidth;
    annotator.originLabelPositionRefs[0] = &s.origin_xPosition;
    annotator.originLabelPositionRefs[1] = &s.origin_yPosition;
    annotator.xAxisLabelPositionRefs[0] = &s.xAxis_xPosition;
    annotator.xAxisLabelPositionRefs[1] = &s.xAxis_yPosition;
    annotator.yAxisLabelPositionRefs[0] = &s.yAxis_xPosition;
    annotator.yAxisLabelPositionRefs[1] = &s.yAxis_yPosition;
    annotator.axisLabelFontRefs[0] = &s.xFont;
    annotator.axisLabelFontRefs[1] = &s.yFont;
    annotator.axisLabelFontRefs[2] = &s.oFont;
    for (int i = 0; i < 3; ++i) annotator.axisLabelFontNameRefs[i] = plugin.axisLabelFontNames[i];
    annotator.labelStyleNameRefs[0] = plugin.xLabelStyleName;
    annotator.labelStyleNameRefs[1] = plugin.yLabelStyleName;
    annotator.labelStyleNameRefs[2] = plugin.oLabelStyleName;
    // The order of this list fixes which showFlagRefs slot reads which setting: slot 0 reads
    // showDotCoordinates, slot 3 showSelectedInfo, slot 6 showSelectedLineInfo.
    int32_t* showFlags[kShowFlagCount] = {&s.showDotCoordinates,        &s.showAbsoluteCoordinates,
                                          &s.showRelationalCoordinates, &s.showSelectedInfo,
                                          &s.showSelectedLength,        &s.showSelectedArea,
                                          &s.showSelectedLineInfo};
    for (int i = 0; i < kShowFlagCount; ++i) annotator.showFlagRefs[i] = showFlags[i];
}

namespace {

// The plug-in object's handle of each notifier registration, in registration order.
NotifierHandle* NotifierSlot(Sorvane& plugin, int index)
{
    // Cases 0 to 6 follow rows 0 to 6 of kNotifierRegistrations; each later row lands in
    // panelValueNotifiers at its row minus 7, so row 7 (Get Tool Value) goes to slot 0 and row 8
    // (Get Command Value) to slot 1. Reordering the table requires reordering this switch.
    switch (index) {
        case 0:
            return &plugin.plugPlugSetupNotifier;
        case 1:
            return &plugin.documentOpenedNotifier;
        case 2:
            return &plugin.shutdownNotifier;
        case 3:
            return &plugin.viewChangedNotifier;
        case 4:
            return &plugin.selectionChangedNotifier;
        case 5:
            return &plugin.brightnessNotifier;
        case 6:
            return &plugin.plugPlugSetupNotifier2;
        default:
            return &plugin.panelValueNotifiers[index - 7];
    }
}

// The localised title of a tool key, passed through the system code page as the host's tool
// names are: the text (system code page) and the Unicode string made back from it.
struct ToolTitle {
    std::string text;
    UnicodeString unicode;
};

ToolTitle LocalizedToolTitle(const char* titleKey)
{
    ToolTitle title;
    UnicodeString localized;
    // A key without a localisation gives an empty title rather than an error, so AddTools still
    // registers the tool.
    if (sUnicodeString->Localize(titleKey, &localized) != kNoErr) localized = HostText("");
    sUnicodeString->GetAs(localized, kPlatformEncoding, &title.text);
    // The Unicode title is rebuilt from the converted text, not kept from localized, so the title
    // shown and the name registered hold the same characters; characters the code page cannot
    // express drop out of both alike.
    sUnicodeString->Initialize(&title.unicode, title.text, kPlatformEncoding);
    return title;
}

// Checks every function pointer AddTools and LocalizedToolTitle call, so a missing suite yields
// kCantHappenErr before any tool is added.
bool HasToolSuites()
{
    return sTool != nullptr && sTool->AddTool != nullptr &&
           sTool->GetToolNumberFromName != nullptr && sUnicodeString != nullptr &&
           sUnicodeString->Localize != nullptr && sUnicodeString->GetAs != nullptr &&
           sUnicodeString->Initialize != nullptr;
}

// Covers every menu function AddMenuGroup, AddMenuItem and AddMenus call.
bool HasMenuSuite()
{
    return sMenu != nullptr && sMenu->AddMenuItem != nullptr &&
           sMenu->AddMenuGroupAsSubMenu != nullptr && sMenu->DisableItem != nullptr;
}

// AddMenus checks this before adding any menu, so a missing panel function stops the menus as well
// as the panel.
bool HasPanelSuites()
{
    return sPanel != nullptr && sPanel->Create != nullptr && sPanel->Show != nullptr &&
           sPanel->SetFlyoutMenuHandler != nullptr && sPanelFlyoutMenu != nullptr &&
           sPanelFlyoutMenu->Create != nullptr && sPanelFlyoutMenu->AppendItem != nullptr;
}

// The named Extra and Setting items the message handlers recognise.
void RememberNamedItems(Sorvane& plugin)
{
    // An id found in neither category leaves its slot untouched.
    const struct {
        const char* id;
        MenuItemHandle* slot;
    } named[] = {{"drawPiecewiseGraph", &plugin.piecewiseMenuItem},
                 {"WidthSetting", &plugin.settingMenuItem},
                 {"ParameterControl", &plugin.parameterControlMenuItem},
                 {"DoImmediately", &plugin.doImmediatelyMenuItem},
                 {"3DSetting", &plugin.setting3DMenuItem},
                 {"PrintHelpMessage", &plugin.printHelpMessageMenuItem},
                 {"OpenSettingPath", &plugin.openSettingPathMenuItem}};
    for (int category : {kExtraCategory, kSettingCategory}) {
        const CatalogCommand* command = nullptr;
        for (int k = 0; (command = FindCatalogCommand(category, k)) != nullptr; ++k) {
            // AddMenus registers at most kMenuItemsPerGroup commands per category, so later ones
            // have no handle to copy.
            if (k >= kMenuItemsPerGroup) break;
            for (const auto& n : named) {
                // Extra is searched before Setting, so an id present in both ends up with the
                // Setting item's handle.
                if (command->id == n.id) *n.slot = plugin.menuItems[category][k];
            }
        }
    }
}

// Asset groups past the Assets menu's sixteen places (groups with assets that did not become
// an Assets entry) are reported with the asset-list problems.
void ReportAssetGroupsLeftOut(Sorvane& plugin)
{
    std::string report;
    // Groups without assets are not reported, and a group already in assetGroups is not reported
    // either.
    for (const auto& [title, assets] : plugin.assetFiles) {
        const auto& offered = plugin.assetGroups;
        const bool inMenu = std::find(offered.begin(), offered.end(), title) != offered.end();
        if (assets.empty() || inMenu) continue;
        report += "그룹 '" + title + "'\n";
    }
    // The report goes after any problems already in assetListErrors under one header;
    // OnPlugPlugSetup shows the whole text in one alert.
    if (!report.empty()) plugin.assetListErrors += std::string(kAssetGroupsLeftOutHeader) + report;
}

}  // namespace

// A second call keeps the existing Annotator rather than making another.
HostErr Sorvane::AddAnnotator(InterfaceMessage*)
{
    try {
        if (annotator == nullptr) annotator = new Annotator();
    } catch (...) {
        return kCantHappenErr;
    }
    // The Annotator reads these fields from its first message on; it gets them before anything
    // else can fail, so that no later message finds it without them.
    toolId = toolGroup = toolIndex = lastToolGroup = lastToolIndex = -1;
    HandFieldAddresses(*this, *annotator);

    // On a missing suite or failed registration below, the Annotator object stays allocated and
    // keeps its field addresses.
    if (sAnnotator == nullptr || sAnnotator->AddAnnotator == nullptr ||
        sAnnotator->SetAnnotatorActive == nullptr) {
        return kCantHappenErr;
    }
    if (HostErr error = sAnnotator->AddAnnotator(pluginRef, kAnnotatorName, &annotatorHandle)) {
        return error;
    }
    if (HostErr error = sAnnotator->SetAnnotatorActive(annotatorHandle, true)) return error;
    // The mode becomes idle only once the Annotator is registered and active.
    annotator->mode = kModeIdle;
    return kNoErr;
}

HostErr Sorvane::AddTools(InterfaceMessage*)
{
    toolParamChanged = 0;
    if (!HasToolSuites()) return kCantHappenErr;
    HostErr result = kNoErr;
    // Both bounds apply, so a catalogue group beyond the table is never registered and a table row
    // beyond the catalogue is never read.
    const std::size_t groups = std::min<std::size_t>(ToolCatalog.tools.size(), kToolGroupCount);
    for (std::size_t g = 0; g < groups; ++g) {
        const auto& tools = ToolCatalog.tools[g];
        const std::size_t count = std::min<std::size_t>(tools.size(), kMaxToolsPerGroup);
        std::string firstTitle;
        for (std::size_t t = 0; t < count; ++t) {
            const ToolRegistrationCell& cell = ToolRegistrationTable[g][t];
            // Rows shorter than kMaxToolsPerGroup are zero-filled, so for example the Edit row
            // with three tools has null keys at places 3 onward and those places are skipped if
            // the catalogue lists more tools.
            if (cell.titleKey == nullptr) continue;
            const ToolTitle title = LocalizedToolTitle(cell.titleKey);
            AddToolData data;
            data.title = title.unicode;
            data.tooltip = HostText(tools[t].title);
            data.normalIconId = cell.iconId;
            data.darkIconId = cell.darkIconId;
            data.iconType = kToolIconKindPng;
            // The first tool starts its own group and toolset, and its title text is kept for
            // looking it up by name.
            if (t == 0) {
                firstTitle = title.text;
            } else {
                // Later tools join the group and toolset of the group's first tool, found by the
                // same title text it was added under.
                int16_t first = kNewToolGroupOrSet;
                sTool->GetToolNumberFromName(firstTitle.c_str(), &first);
                data.sameGroupAs = data.sameToolsetAs = first;
            }
            // Each call overwrites result, so the function returns what the last AddTool call
            // returned.
            result = sTool->AddTool(pluginRef, title.text.c_str(), &data, kToolOptions,
                                    &toolHandles[g][t]);
        }
    }
    return result;
}

// Registers the rows in table order and returns the first failure, leaving the earlier notifiers
// registered; an exception from the loop becomes kCantHappenErr.
HostErr Sorvane::AddNotifiers(InterfaceMessage*)
{
    if (sNotifier == nullptr || sNotifier->AddNotifier == nullptr) return kCantHappenErr;
    HostErr result = kNoErr;
    try {
        for (int i = 0; i < kNotifierRegistrationCount; ++i) {
            const NotifierRegistration& r = kNotifierRegistrations[static_cast<std::size_t>(i)];
            result = sNotifier->AddNotifier(pluginRef, r.name, r.type, NotifierSlot(*this, i));
            if (result != kNoErr) return result;
        }
    } catch (...) {
        return kCantHappenErr;
    }
    return result;
}

// Adds a top-level item under kHostMenuGroup; its handle becomes the parent of a category's
// submenu.
HostErr Sorvane::AddMenuGroup(const char* itemName, const std::string& title, MenuItemHandle* item)
{
    if (!HasMenuSuite()) return kCantHappenErr;
    MenuData data;
    data.groupName = kHostMenuGroup;
    data.itemText = HostText(title);
    return sMenu->AddMenuItem(pluginRef, itemName, &data, 0, item);
}

HostErr Sorvane::AddMenuItem(const char* groupName, const char* itemName, const std::string& title,
                             MenuItemHandle* item)
{
    if (!HasMenuSuite()) return kCantHappenErr;
    MenuData data;
    data.groupName = groupName;
    data.itemText = HostText(title);
    return sMenu->AddMenuItem(pluginRef, itemName, &data, 0, item);
}

// Builds one submenu per catalogue category, up to kMenuGroupCount, and fills it with that
// category's commands, then sets up the native panel. It stops at the first menu item that fails
// and returns that error.
HostErr Sorvane::AddMenus(InterfaceMessage*)
{
    if (!HasMenuSuite() || !HasPanelSuites()) return kCantHappenErr;
    const std::size_t categories =
        std::min<std::size_t>(CommandCatalog.commands.size(), kMenuGroupCount);
    for (std::size_t i = 0; i < categories; ++i) {
        const std::string itemName(kCategoryItemNames[i]);
        // A category without a title of its own is shown under its item name.
        const std::string& title =
            i < CommandCatalog.categoryTitles.size() ? CommandCatalog.categoryTitles[i] : itemName;
        MenuItemHandle groupItem = nullptr;
        if (HostErr error = AddMenuGroup(itemName.c_str(), title, &groupItem)) return error;

        char groupName[16];
        // The group number is one-based, so category 0 uses 1; snprintf cuts any name longer than
        // fifteen characters.
        std::snprintf(groupName, sizeof groupName, kSubmenuGroupFormat, static_cast<int>(i + 1));
        MenuGroupHandle group = nullptr;
        sMenu->AddMenuGroupAsSubMenu(groupName, 0, groupItem, &group);

        // The handle table holds sixteen items per group; the catalogue holds no more.
        const auto& commands = CommandCatalog.commands[i];
        const std::size_t count = std::min<std::size_t>(commands.size(), kMenuItemsPerGroup);
        for (std::size_t k = 0; k < count; ++k) {
            MenuItemHandle& item = menuItems[i][k];
            const CatalogCommand& command = commands[k];
            if (HostErr error = AddMenuItem(groupName, command.id.c_str(), command.title, &item)) {
                return error;
            }
            // The kNoAssetsId entry is added but greyed out.
            if (command.id == kNoAssetsId) sMenu->DisableItem(item);
        }
    }
    // RememberNamedItems must run after the loop, since it copies handles out of menuItems that
    // the loop fills.
    ReportAssetGroupsLeftOut(*this);
    RememberNamedItems(*this);

    // The native tool-parameter panel with its flyout menu, shown from start-up on.
    sPanelFlyoutMenu->Create(&nativePanelFlyout);
    sPanelFlyoutMenu->AppendItem(nativePanelFlyout, kToolStyleFlyoutItem,
                                 HostText(kToolStyleFlyoutText));
    const PanelSize minSize{kNativePanelMinSize, kNativePanelMinSize};
    sPanel->Create(pluginRef, HostText(kNativePanelId), HostText(kNativePanelId),
                   kNativePanelStates, minSize, false, nativePanelFlyout, this, &nativePanel);
    // The function's result is this call's, not Create's.
    const HostErr result = sPanel->Show(nativePanel, true);
    // The window procedure returned here is kept so that OnApplicationShutdown can give it back to
    // the panel window before destroying it.
    nativePanelOldWndProc = CreateToolPanelControls();
    // OnPanelFlyoutMenu acts only on kToolStyleFlyoutItem.
    sPanel->SetFlyoutMenuHandler(nativePanel, OnPanelFlyoutMenu);

    // The dot tool's size starts as the dot size setting's text.
    if (auto dotSize = settingsMap.find("dotSize"); dotSize != settingsMap.end()) {
        // Tool group 0, index 3 is the dot tool in ToolRegistrationTable.
        toolInput.paramText[0][3][0] = dotSize->second;
    }
    // Every ranOnce entry is cleared.
    for (auto& row : ranOnce) {
        for (uint8_t& ran : row) ran = 0;
    }
    return result;
}
