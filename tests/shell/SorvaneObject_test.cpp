// The plug-in object: construction, reload fix-up, destruction, the settings-write rule, the
// Annotator reset and the small tool-message handlers.

#include "plugin/Sorvane.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <utility>

#include "annotator/Annotator.h"
#include "geometry/PathGeometry.h"
#include "hostaccess/HostSuites.h"
#include "hostsim/HostApp.h"
#include "nativeui/Dialogs.h"
#include "panels/SorvanePanelController.h"
#include "platform/Control.h"
#include "platform/Files.h"

namespace {

// Builds a handle of any type from an integer, so a test can store one in a field and compare it
// later.
template <class H>
H Handle(std::uintptr_t value)
{
    return reinterpret_cast<H>(value);
}

// The host is a member, so it is built before SetUp copies its user and annotator suites into the
// globals. gSorvane is cleared on both sides so that no test sees an object published by another.
class SorvaneObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        sUser = hostsim::HostApp::Suite<UserSuite>();
        gSorvane = nullptr;
    }
    void TearDown() override
    {
        sAnnotator = nullptr;
        sUser = nullptr;
        gSorvane = nullptr;
    }

    hostsim::HostApp host_;
};

TEST_F(SorvaneObjectTest, ConstructionNamesThePluginAndSetsTheDefaults)
{
    Sorvane plugin(Handle<PluginRef>(0x77));
    char name[16];
    plugin.GetPluginName(name, sizeof name);
    EXPECT_STREQ(name, "Sorvane");
    EXPECT_EQ(plugin.GetPluginRef(), Handle<PluginRef>(0x77));
    EXPECT_EQ(plugin.defaultFontSize, 36.665);
    EXPECT_EQ(plugin.annotator, nullptr);
    EXPECT_EQ(plugin.toolPanel, nullptr);
    EXPECT_EQ(plugin.toolId, -1);
    EXPECT_EQ(plugin.lastToolGroup, -1);
    EXPECT_EQ(plugin.currentCommandCategory, -1);
    EXPECT_EQ(plugin.currentCommandIndex, -1);
    EXPECT_EQ(plugin.currentAssetGroup, -1);
    EXPECT_FALSE(plugin.HasSuiteLoader());
    // Colour records start as opaque black.
    EXPECT_EQ(plugin.uiTheme.dialogFocusRing.alpha, 1.0);
    EXPECT_EQ(plugin.uiTheme.panelText.red, 0.0);
    // Constructing an object does not publish it.
    EXPECT_EQ(gSorvane, nullptr);
}

// Gives a member, or every element of an array member, a value other than a newly constructed
// one.
template <class T>
void MakeUsed(T& member)
{
    // Arrays recurse, so one call marks a whole table such as the three-level paramText.
    if constexpr (std::is_array_v<T>) {
        for (auto& element : member) MakeUsed(element);
    } else if constexpr (std::is_same_v<T, std::string>) {
        member = "x";
    } else if constexpr (std::is_pointer_v<T>) {
        // Any non-null value will do, since IsNew only compares pointers with nullptr.
        member = reinterpret_cast<T>(0x50);
    } else if constexpr (std::is_same_v<T, ThemeColor>) {
        // Differs from the default opaque black in red, green and blue; only alpha matches.
        member = ThemeColor{0.5, 0.25, 0.75, 1.0};
    } else if constexpr (requires { typename T::key_type; }) {
        member.emplace(typename T::key_type{}, typename T::mapped_type{});
    } else {
        member.emplace_back();
    }
}

// Whether a member, or every element of an array member, holds a newly constructed value.
template <class T>
bool IsNew(const T& member)
{
    // Each branch mirrors one of MakeUsed's; strings, maps and sequences all fall through to
    // empty().
    if constexpr (std::is_array_v<T>) {
        return std::all_of(std::begin(member), std::end(member),
                           [](const auto& element) { return IsNew(element); });
    } else if constexpr (std::is_pointer_v<T>) {
        return member == nullptr;
    } else if constexpr (std::is_same_v<T, ThemeColor>) {
        // Compares against a default-constructed colour, so the check follows whatever the
        // constructor sets.
        const ThemeColor fresh;
        return member.alpha == fresh.alpha && member.red == fresh.red &&
               member.green == fresh.green && member.blue == fresh.blue;
    } else {
        return member.empty();
    }
}

// Calls use(member) for every member of a record that the reload resets. The structured
// bindings name each member once: a member added to a record does not compile here until it is
// named, so none can be left out of the check; a record ForEachReloadedRecord visits without an
// overload here does not compile either.
template <class Use, class... Members>
void UseEach(Use& use, Members&... members)
{
    (use(members), ...);
}

template <class Use>
void ForEachMember(SorvaneReloadedMembers& r, Use& use)
{
    // Bindings follow declaration order. The "member N" numbers in failure messages count members
    // in this order, record after record, as ForEachResetMember visits them.
    auto& [startup, assetErrors, theme, version, collected, cuts, exprTexts, errors, update,
           settings, libraries, symbols, xStyle, yStyle, oStyle, blackStyle, regularStyle,
           italicStyle, fontNames] = r;
    UseEach(use, startup, assetErrors, theme, version, collected, cuts, exprTexts, errors, update,
            settings, libraries, symbols, xStyle, yStyle, oStyle, blackStyle, regularStyle,
            italicStyle, fontNames);
}

template <class Use>
void ForEachMember(PiecewiseTexts& r, Use& use)
{
    // Binds only the record's texts; piecewiseInput's plain fields such as lastPiece and
    // piecePrecision lie outside it and are checked one by one in the test.
    auto& [pieces, boundaries, boundaryValues, ratio] = r;
    UseEach(use, pieces, boundaries, boundaryValues, ratio);
}

template <class Use>
void ForEachMember(ToolInputTexts& r, Use& use)
{
    auto& [texts] = r;
    UseEach(use, texts);
}

template <class Use>
void ForEachMember(Setting3DTexts& r, Use& use)
{
    auto& [texts] = r;
    UseEach(use, texts);
}

template <class Use>
void ForEachMember(UiThemeColors& r, Use& use)
{
    auto& [panelBackground, panelText, dialogBackground, dialogText, editText, editBackground,
           border, focusRing] = r;
    UseEach(use, panelBackground, panelText, dialogBackground, dialogText, editText, editBackground,
            border, focusRing);
}

template <class Use>
void ForEachMember(StyleFontNames& r, Use& use)
{
    auto& [x, y, o] = r;
    UseEach(use, x, y, o);
}

// Calls use(member) for every member of every record the reload is to reset. The records are
// named here, not taken from the fix-up's own walk, so that a record the walk leaves out is
// found still in use after the reload.
template <class Use>
void ForEachResetMember(Sorvane& p, Use& use)
{
    // Each cast selects the overload for one record and limits the binding to that record's own
    // members. Fields outside it, such as toolInput.checkValue or uiTheme.uiFont, are checked as
    // plain fields.
    ForEachMember(static_cast<SorvaneReloadedMembers&>(p), use);
    ForEachMember(static_cast<ToolInputTexts&>(p.toolInput), use);
    ForEachMember(static_cast<UiThemeColors&>(p.uiTheme), use);
    ForEachMember(static_cast<StyleFontNames&>(p.styleSettings), use);
}

// Calls use(member) for every member with a constructor that the reload keeps: what the user
// typed that no file holds, the asset list the menus were built from, and the formula fonts and
// character remap found at start-up.
template <class Use>
void ForEachKeptMember(Sorvane& p, Use& use)
{
    ForEachMember(static_cast<PiecewiseTexts&>(p.piecewiseInput), use);
    ForEachMember(static_cast<Setting3DTexts&>(p.setting3D), use);
    // These members are passed directly rather than through a record binding, so only the ones
    // named here are covered by the kept check.
    UseEach(use, p.parameterControlTexts, p.paramText, p.paramTitle, p.assetFiles, p.assetGroups,
            p.assetGroupIds, p.assetSuffixes, p.formulaRegularFont, p.formulaItalicFont,
            p.fontRemap);
}

// After "SP Access" / "Reload" every member of the reset records is new and empty (colour
// records back to opaque black, character-style wrappers empty) while numbers, handles, the
// Annotator, the controllers, the paths, the texts the user typed that no file holds (figure
// commands, piecewise, 3D setting, parameter control), the fields' names and the asset list keep
// their values. Every member of every record the fix-up resets or keeps is checked, each named
// above.
TEST_F(SorvaneObjectTest, ReloadEmptiesConstructedMembersAndKeepsPlainFields)
{
    Sorvane p(Handle<PluginRef>(0x77));
    auto* annotator = new Annotator();
    auto* panel = new SorvanePanelController("id", "");
    // Non-null pointers that the reload must leave in place.
    p.annotator = annotator;
    p.commandPanel = panel;
    // Given values so the test can see the reload clear them.
    p.appStartedNotifier = Handle<NotifierHandle>(0x10);
    p.appShutdownNotifier = Handle<NotifierHandle>(0x20);

    int visited = 0;
    // Checking straight after MakeUsed proves that each member really changed, so the later IsNew
    // check can fail for any of them.
    auto makeUsed = [&](auto& member) {
        MakeUsed(member);
        EXPECT_FALSE(IsNew(member)) << "member " << visited;
        ++visited;
    };
    ForEachResetMember(p, makeUsed);
    EXPECT_GT(visited, 0);
    int kept = 0;
    auto makeKept = [&](auto& member) {
        MakeUsed(member);
        ++kept;
    };
    // Kept members are changed the same way but not checked yet; the expectKept walk after the
    // reload is their check.
    ForEachKeptMember(p, makeKept);
    // The fix-up walks no record beyond those named here.
    int walked = 0;
    auto count = [&](auto&) { ++walked; };
    // ForEachReloadedRecord is the fix-up's own list of records. Only the totals are compared, so
    // a record it skipped or added shows up as a different count.
    ForEachReloadedRecord(p, [&](auto& record) { ForEachMember(record, count); });
    EXPECT_EQ(walked, visited);

    // Plain fields.
    p.shutdownNotifier = Handle<NotifierHandle>(0x60);
    p.savedAnnotatorMode = 2;
    p.lastPreviewTime = 1234;
    p.closeCommandPanelWhenExit = 5;
    p.startupCompleted = 1;
    p.settingsLoaded = 1;
    std::strcpy(p.userFolder, "C:\\Users\\u\\AppData\\Roaming\\Sorvane");
    std::strcpy(p.panelVersionFile, "v.js");
    p.panelVersion = 10503000;
    p.piecewiseInput.lastPiece = 3;
    p.piecewiseInput.piecePrecision[2] = 4;
    p.menuItems[6][15] = Handle<MenuItemHandle>(0x70);
    p.dialogPositions[5] = DialogPosition{-742545123, 0x503a451};
    p.toolId = 52;
    p.toolHandles[7][1] = Handle<ToolHandle>(0x71);
    p.annotationRect = ViewRect{1, 2, 3, 4};
    p.uiTheme.uiFont = Handle<GdiFontHandle>(0x72);
    p.uiTheme.dialogTextRef = 0x123456;
    p.toolInput.checkValue[1][0][0] = 1;
    p.toolInput.radioValue[7][1][0] = 3;
    p.currentCommandCategory = 2;
    p.lastAxisUnit = 75.0;
    p.lastFrame3D.zAxisDy = 2.5;
    p.legacyTypeset.typesetStatus = kTypesetPdfReady;
    p.paramState[3][15][7] = kParamInvalid;
    p.paramText[0][2][0] = "x^2";
    p.paramTitle[0] = "parameterValue1";
    p.styleSlot[0][0][8] = 9;
    p.styleSettings.dotSize = 6.0;
    p.styleSettings.xFontIsStandard = 1;
    p.setting3D.values[0] = 225.0;
    p.yLabelStyleName[0] = u'Y';
    p.xLabelCharFeatures = Handle<CharFeaturesRef>(0x73);
    p.pathStyles[9].stroke.width = 0.25;
    p.blackFill.color.black = 100.0;
    p.currentAssetGroup = 0;

    FixupReload(&p);

    int checked = 0;
    auto expectNew = [&](auto& member) {
        EXPECT_TRUE(IsNew(member)) << "member " << checked;
        ++checked;
    };
    ForEachResetMember(p, expectNew);
    // This is the same walk as before the reload, so the two counts must match.
    EXPECT_EQ(checked, visited);
    int stayed = 0;
    auto expectKept = [&](auto& member) {
        EXPECT_FALSE(IsNew(member)) << "kept member " << stayed;
        ++stayed;
    };
    ForEachKeptMember(p, expectKept);
    EXPECT_EQ(stayed, kept);
    // The two application notifiers are cleared, yet shutdownNotifier is kept, as checked below.
    EXPECT_EQ(p.appStartedNotifier, nullptr);
    EXPECT_EQ(p.appShutdownNotifier, nullptr);

    EXPECT_EQ(p.annotator, annotator);
    EXPECT_EQ(p.commandPanel, panel);
    EXPECT_EQ(p.GetPluginRef(), Handle<PluginRef>(0x77));
    EXPECT_STREQ(p.name, "Sorvane");
    EXPECT_EQ(p.shutdownNotifier, Handle<NotifierHandle>(0x60));
    EXPECT_EQ(p.savedAnnotatorMode, 2);
    EXPECT_EQ(p.lastPreviewTime, 1234);
    EXPECT_EQ(p.closeCommandPanelWhenExit, 5);
    EXPECT_EQ(p.startupCompleted, 1);
    EXPECT_STREQ(p.userFolder, "C:\\Users\\u\\AppData\\Roaming\\Sorvane");
    EXPECT_STREQ(p.panelVersionFile, "v.js");
    EXPECT_EQ(p.panelVersion, 10503000);
    EXPECT_EQ(p.piecewiseInput.lastPiece, 3);
    EXPECT_EQ(p.piecewiseInput.piecePrecision[2], 4);
    EXPECT_EQ(p.menuItems[6][15], Handle<MenuItemHandle>(0x70));
    EXPECT_EQ(p.dialogPositions[5].x, -742545123);
    EXPECT_EQ(p.toolId, 52);
    EXPECT_EQ(p.toolHandles[7][1], Handle<ToolHandle>(0x71));
    EXPECT_EQ(p.annotationRect.bottom, 4);
    EXPECT_EQ(p.uiTheme.uiFont, Handle<GdiFontHandle>(0x72));
    EXPECT_EQ(p.uiTheme.dialogTextRef, 0x123456u);
    EXPECT_EQ(p.toolInput.checkValue[1][0][0], 1);
    EXPECT_EQ(p.toolInput.radioValue[7][1][0], 3);
    EXPECT_EQ(p.currentCommandCategory, 2);
    EXPECT_EQ(p.lastAxisUnit, 75.0);
    EXPECT_EQ(p.lastFrame3D.zAxisDy, 2.5);
    EXPECT_EQ(p.legacyTypeset.typesetStatus, kTypesetPdfReady);
    EXPECT_EQ(p.paramState[3][15][7], kParamInvalid);
    EXPECT_EQ(p.paramText[0][2][0], "x^2");
    EXPECT_EQ(p.paramTitle[0], "parameterValue1");
    EXPECT_EQ(p.styleSlot[0][0][8], 9);
    EXPECT_EQ(p.styleSettings.dotSize, 6.0);
    EXPECT_EQ(p.styleSettings.xFontIsStandard, 1);
    EXPECT_EQ(p.setting3D.values[0], 225.0);
    EXPECT_EQ(p.yLabelStyleName[0], u'Y');
    EXPECT_EQ(p.xLabelCharFeatures, Handle<CharFeaturesRef>(0x73));
    EXPECT_EQ(p.pathStyles[9].stroke.width, 0.25);
    EXPECT_EQ(p.blackFill.color.black, 100.0);
    EXPECT_EQ(p.currentAssetGroup, 0);
}

// The reload empties the texts the settings file is written from; shut-down must not write the
// emptied settings until they are read again.
TEST_F(SorvaneObjectTest, SettingsAreWrittenAtShutdownOnlyWhenStartedAndRead)
{
    Sorvane plugin(nullptr);
    // One object serves every case; each case sets both flags, so the order of the cases does not
    // matter.
    const struct {
        int32_t startupCompleted;
        uint8_t settingsLoaded;
        bool write;
    } cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 1, true}};
    for (const auto& c : cases) {
        plugin.startupCompleted = c.startupCompleted;
        plugin.settingsLoaded = c.settingsLoaded;
        EXPECT_EQ(plugin.ShouldWriteSettingsAtShutdown(), c.write);
    }
    plugin.startupCompleted = 1;
    plugin.settingsLoaded = 1;
    // startupCompleted survives the fix-up, yet the write is still refused, so by the table above
    // the fix-up must have cleared settingsLoaded.
    FixupReload(&plugin);
    EXPECT_EQ(plugin.startupCompleted, 1);
    EXPECT_FALSE(plugin.ShouldWriteSettingsAtShutdown());
}

TEST_F(SorvaneObjectTest, DeletionClearsTheGlobalPointerOnlyForItself)
{
    // AllocatePlugin returns null when allocation fails, as the fault case below shows.
    Sorvane* first = AllocatePlugin(nullptr);
    Sorvane* second = AllocatePlugin(nullptr);
    ASSERT_NE(first, nullptr);
    first->annotator = new Annotator();  // owned: deleted with the object
    gSorvane = first;
    // Deleting an object that is not the published one leaves gSorvane alone; deleting the
    // published one clears it.
    delete second;
    EXPECT_EQ(gSorvane, first);
    delete first;
    EXPECT_EQ(gSorvane, nullptr);

    // The fault must be switched off again, because this fixture's TearDown does not reset the
    // platform simulation.
    platform::control::SetAllocationFault(true);
    EXPECT_EQ(AllocatePlugin(nullptr), nullptr);
    platform::control::SetAllocationFault(false);
}

// Sorvane::ResetAnnotator: the mode by kind, the snap marker invalidated, and exactly the
// listed state reset; everything else left alone.
TEST_F(SorvaneObjectTest, ResetAnnotatorResetsTheToolStateByKind)
{
    Sorvane plugin(nullptr);
    plugin.ResetAnnotator(kResetToToolPreview);  // without an Annotator: nothing

    plugin.annotator = new Annotator();
    Annotator& a = *plugin.annotator;
    // Only kResetKeepMode leaves the mode as it was; the other two force ToolPreview and Idle.
    const struct {
        int how;
        AnnotatorMode before;
        AnnotatorMode after;
    } cases[] = {{kResetToToolPreview, kModeIdle, kModeToolPreview},
                 {kResetToIdle, kModeCommandPreview, kModeIdle},
                 {kResetKeepMode, kModeAfterCommit, kModeAfterCommit},
                 {kResetKeepMode, kModeToolPreview, kModeToolPreview}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Cleared each round, so the size check counts only this call's invalidation.
        host_.invalidatedRects.clear();
        a.mode = c.before;
        // The third value, 30, is the right edge, which the invalidated rectangle must match; this
        // ties the single invalidation to the marker.
        a.snapMarkerRect = ViewRect{10, 20, 30, 40};
        a.step = 3;
        // Every field is refilled each round because the reset empties or overwrites it.
        a.figureList.anchors.push_back(nullptr);
        a.figureList.ownedArrays.push_back(new double[4]);
        a.figureList.messageLines2.push_back("kept");
        a.disposeArts[Handle<ArtHandle>(0x10)] = 1;
        a.cutPoints[Handle<ArtHandle>(0x11)] = {1.5};
        a.hintText = "hint";
        a.toolParams.option[2] = 3;
        a.toolScratch.cachedGeometry = new PathGeometry();
        a.toolScratch.pickFlags[3] = 1;
        a.toolScratch.pickStateA = 2;
        a.toolScratch.pickStateB = 1;
        // Neighbouring slots pin where the reset stops. pickedArts[7], picks[5] and
        // stepEntryCounts[15] are reset, while pickedArts[8], picks[6] and stepEntryCounts[16]
        // must keep their values.
        a.toolScratch.pickedArts[7] = Handle<ArtHandle>(0x12);
        a.toolScratch.pickedArts[8] = Handle<ArtHandle>(0x13);
        a.picks[5] = 1.0;
        a.picks[6] = 2.0;
        a.stepEntryCounts[15] = 4;
        a.stepEntryCounts[16] = 5;

        plugin.ResetAnnotator(c.how);

        EXPECT_EQ(a.mode, c.after);
        ASSERT_EQ(host_.invalidatedRects.size(), 1u);
        EXPECT_EQ(host_.invalidatedRects[0].right, 30);
        EXPECT_EQ(a.step, 0);
        EXPECT_TRUE(a.figureList.anchors.empty() && a.figureList.ownedArrays.empty());
        // messageLines2 is kept by the reset; the test empties it so the next round again expects
        // exactly one line.
        EXPECT_EQ(a.figureList.messageLines2.size(), 1u);
        a.figureList.messageLines2.clear();
        EXPECT_TRUE(a.disposeArts.empty());
        EXPECT_EQ(a.toolScratch.cachedGeometry, nullptr);
        EXPECT_EQ(a.toolScratch.pickFlags[3], 0);
        EXPECT_EQ(a.toolScratch.pickStateA, -1);
        EXPECT_EQ(a.toolScratch.pickStateB, -1);
        EXPECT_EQ(a.toolScratch.pickedArts[7], nullptr);
        EXPECT_EQ(a.toolScratch.pickedArts[8], Handle<ArtHandle>(0x13));
        EXPECT_EQ(a.picks[0], kNoPick);
        EXPECT_EQ(a.picks[5], kNoPick);
        EXPECT_EQ(a.picks[6], 2.0);
        EXPECT_EQ(a.stepEntryCounts[15], -1);
        EXPECT_EQ(a.stepEntryCounts[16], 5);
        // Not part of the reset.
        EXPECT_EQ(a.cutPoints.size(), 1u);
        EXPECT_EQ(a.hintText, "hint");
        EXPECT_EQ(a.toolParams.option[2], 3);
    }
}

TEST_F(SorvaneObjectTest, FreshAnnotatorIsIdleAndResetsItsStyleRowsAndPicks)
{
    Annotator a;
    EXPECT_EQ(a.mode, kModeIdle);
    EXPECT_EQ(a.zoom, 1.0);
    EXPECT_EQ(a.step, 0);
    EXPECT_EQ(a.previousStep, -1);
    EXPECT_EQ(a.lastZoom, -1.0);
    EXPECT_TRUE(a.hintText.empty());
    EXPECT_EQ(a.toolScratch.pickStateA, -1);
    EXPECT_EQ(a.toolScratch.cachedGeometry, nullptr);

    // A working entry keeps the master's line slot and marks colour and fill slots as none.
    a.masterStyles[4][5][0] = 0xFFFFFF07u;
    a.masterStyles[4][5][8] = 2;
    a.workingStyles[4][6][0] = 99;
    // Worked through: master 0xFFFFFF07 gives 0x3ffc7, so the master's 0x07 stays, its high bits
    // are dropped and bits 6 to 17 (0x3ffc0) are set. An entry whose master is 0 gives just
    // 0x3ffc0, and row [4][6] is not touched.
    a.ResetToolStyleRow(4, 5);
    EXPECT_EQ(a.workingStyles[4][5][0], 7u | 0x3ffc0u);
    EXPECT_EQ(a.workingStyles[4][5][8], 2u | 0x3ffc0u);
    EXPECT_EQ(a.workingStyles[4][5][1], 0x3ffc0u);
    EXPECT_EQ(a.workingStyles[4][6][0], 99u);
    for (auto [group, index] :
         {std::pair{-1, 0}, std::pair{8, 0}, std::pair{0, -1}, std::pair{0, 10}}) {
        a.ResetToolStyleRow(group, index);  // out of range: nothing, and no write outside the table
    }

    a.picks[31] = 3.0;
    a.toolScratch.polyInverse[9][9] = 1.0;
    a.toolScratch.polyInverseNext[0][0] = 1.0;
    a.toolScratch.pickedArts[31] = Handle<ArtHandle>(0x10);
    a.toolScratch.cachedGeometry = new PathGeometry();
    // ResetPickedPoints sets picks to 0.0, where ResetAnnotator used kNoPick. It also clears both
    // polyInverse tables, pickedArts and cachedGeometry.
    a.ResetPickedPoints();
    EXPECT_EQ(a.picks[31], 0.0);
    EXPECT_EQ(a.toolScratch.polyInverse[9][9], 0.0);
    EXPECT_EQ(a.toolScratch.polyInverseNext[0][0], 0.0);
    EXPECT_EQ(a.toolScratch.pickedArts[31], nullptr);
    EXPECT_EQ(a.toolScratch.cachedGeometry, nullptr);
}

TEST_F(SorvaneObjectTest, ToolHandlesMapToToolIds)
{
    Sorvane plugin(nullptr);
    for (int group = 0; group < kToolHandleGroups; ++group) {
        for (int index = 0; index < kToolHandlesPerGroup; ++index) {
            // The handle at position n = group * 10 + index has the value 0x1000 + 16 * n, so
            // position 33 is group 3, index 3.
            plugin.toolHandles[group][index] =
                Handle<ToolHandle>(0x1000 + 16 * (group * 10 + index));
        }
    }
    const struct {
        std::uintptr_t handle;
        int32_t toolId;
    } cases[] = {{0x1000 + 16 * 0, 0},
                 {0x1000 + 16 * 4, 4},
                 {0x1000 + 16 * 19, 19},
                 {0x1000 + 16 * 26, 26},
                 {0x1000 + 16 * 33, 53},
                 {0x1000 + 16 * 45, 105},
                 {0x1000 + 16 * 52, 122},
                 {0x1000 + 16 * 62, 142},
                 {0x1000 + 16 * 71, 161},
                 {0x9999, -1},
                 {0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(plugin.ToolIdFromHandle(Handle<ToolHandle>(c.handle)), c.toolId) << c.handle;
    }

    plugin.annotator = new Annotator();
    ToolMessage message;
    // Position 30 is group 3, index 0, which is tool id 50; selecting it also puts the Annotator
    // into tool preview.
    message.tool = Handle<ToolHandle>(0x1000 + 16 * 30);
    EXPECT_EQ(plugin.SelectTool(&message), kNoErr);
    EXPECT_EQ(plugin.toolId, 50);
    EXPECT_EQ(plugin.annotator->mode, kModeToolPreview);

    message.tool = Handle<ToolHandle>(0x4242);  // not one of the plug-in's tools
    // An unknown handle still sets toolId, to -1.
    plugin.SelectTool(&message);
    EXPECT_EQ(plugin.toolId, -1);

    // Deselecting clears the tool id and the last group and index, and returns the Annotator to
    // idle.
    plugin.lastToolGroup = 3;
    plugin.lastToolIndex = 0;
    EXPECT_EQ(plugin.DeselectTool(&message), kNoErr);
    EXPECT_EQ(plugin.toolId, -1);
    EXPECT_EQ(plugin.lastToolGroup, -1);
    EXPECT_EQ(plugin.lastToolIndex, -1);
    EXPECT_EQ(plugin.annotator->mode, kModeIdle);
}

TEST_F(SorvaneObjectTest, CursorTrackingCopiesTheModifierKeys)
{
    Sorvane plugin(host_.PluginReference());
    ASSERT_EQ(
        sUser->CreateCursorResourceManager(host_.PluginReference(), &plugin.cursorResourceManager),
        kNoErr);
    ToolMessage message;
    EXPECT_EQ(plugin.TrackToolCursor(&message), kNoErr);  // without an Annotator: nothing

    plugin.annotator = new Annotator();
    const struct {
        uint32_t modifiers;
        uint8_t alt, shift, command;
    } cases[] = {{0, 0, 0, 0},
                 {kModifierOption, 1, 0, 0},
                 {kModifierShift, 0, 1, 0},
                 {kModifierCommand, 0, 0, 1},
                 {kModifierOption | kModifierShift | kModifierCommand | 0x1, 1, 1, 1},
                 {0x400 | 0x80, 0, 0, 0}};
    for (const auto& c : cases) {
        message.event.modifiers = c.modifiers;
        message.cursor = ArtworkPoint{3.0, 4.0};
        // step is set to 2 every round so that previousStep shows it was copied.
        plugin.annotator->step = 2;
        EXPECT_EQ(plugin.TrackToolCursor(&message), kNoErr);
        EXPECT_EQ(plugin.annotator->altKey, c.alt) << c.modifiers;
        EXPECT_EQ(plugin.annotator->shiftKey, c.shift) << c.modifiers;
        EXPECT_EQ(plugin.annotator->commandKey, c.command) << c.modifiers;
        EXPECT_EQ(plugin.annotator->previousStep, 2);
        EXPECT_EQ(plugin.annotator->cursor.y, 0.0);  // no tool is active: the cursor is kept
    }
    EXPECT_EQ(host_.currentCursor, 199);
}

TEST_F(SorvaneObjectTest, FormulaOutputsAreDeletedAndMissingOnesIgnored)
{
    // This fixture mounts nothing, so the test sets up and removes its own folder; the folder name
    // carries only the process id.
    platform::control::Reset();
    const auto local =
        std::filesystem::temp_directory_path() / ("sorvane-outputs-" + std::to_string(getpid()));
    std::filesystem::create_directories(local);
    ASSERT_TRUE(platform::control::MountFolder("C:\\u", local));
    ASSERT_TRUE(platform::WriteWholeFile("C:\\u\\Sorvane.pdf", "pdf"));
    ASSERT_TRUE(platform::WriteWholeFile("C:\\u\\Sorvane.png", "png"));
    ASSERT_TRUE(platform::WriteWholeFile("C:\\u\\keep.txt", "x"));

    Sorvane plugin(nullptr);
    plugin.DeleteFormulaTempFiles();  // no paths built yet: nothing
    EXPECT_TRUE(platform::FileExists("C:\\u\\Sorvane.pdf"));
    std::strcpy(plugin.typesetPdfFile, "C:\\u\\Sorvane.pdf");
    std::strcpy(plugin.typesetDviFile, "C:\\u\\Sorvane.dvi");  // missing
    std::strcpy(plugin.typesetPngFile, "C:\\u\\Sorvane.png");
    // The missing .dvi does not stop the other two from being deleted, and a file not named in the
    // paths is left in place.
    plugin.DeleteFormulaTempFiles();
    EXPECT_FALSE(platform::FileExists("C:\\u\\Sorvane.pdf"));
    EXPECT_FALSE(platform::FileExists("C:\\u\\Sorvane.png"));
    EXPECT_TRUE(platform::FileExists("C:\\u\\keep.txt"));

    platform::control::Reset();
    std::filesystem::remove_all(local);
}

TEST_F(SorvaneObjectTest, WindowOriginIsTheTopLeftOfTheWindowRectangle)
{
    platform::control::Reset();
    platform::WindowHandle window = platform::control::AddTopLevelWindow(
        "HostFrame", "Host", platform::Rect{-20, 35, 400, 300});
    // Seeded with other values so a write is visible; -20 shows that a negative left edge is
    // passed through unchanged.
    int32_t x = 7;
    int32_t y = 8;
    GetWindowOrigin(nullptr, window, &x, &y);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 35);
    platform::DestroyWindow(window);
    GetWindowOrigin(nullptr, window, &x, &y);  // a destroyed window leaves the values
    EXPECT_EQ(x, -20);
    platform::control::Reset();
}

}  // namespace
