// Start-up, post-start-up and shut-down of the real plug-in in the stand-in host: the paths, the
// older settings file, the missing plug-in file, the host window and module, COM, the version
// message, the settings written at shut-down and a failed annotator registration; what a reload
// keeps.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "hostaccess/HostSuites.h"
#include "hostsim/HostApp.h"
#include "panels/PanelHandlerTest.h"
#include "panels/StrictJson.h"
#include "platform/Control.h"
#include "platform/Environment.h"
#include "platform/Modules.h"
#include "plugin/Sorvane.h"
#include "shell/PluginMain.h"
#include "shell/StartupTestHost.h"
#include "support/DataFiles.h"

namespace {

using shelltest::StartupTestHost;
namespace fs = std::filesystem;

constexpr const char* kMissingFileAlert =
    "플러그인 파일(Sorvane.aip)의 이름 또는 경로가 잘못되었습니다. 올바른 위치에 올바른 이름으로 "
    "파일을 옮겨 주십시오.";

using PathMember = char (Sorvane::*)[kPathBufferSize];

// Every path is built by its format from APPDATA and the host's Plug-ins folder, also when the
// plug-in file is missing; start-up then stops after the alert with success, registers nothing
// and publishes no object.
TEST(Startup, PathsFollowTheFormatsAndAMissingPluginFileStopsAfterTheAlert)
{
    StartupTestHost t(false);
    platform::SetEnvironmentVariable("APPDATA", "A");
    t.host.SetPluginsFolder("H\\Plug-ins\\");
    ASSERT_EQ(t.Startup(), kNoErr);
    ASSERT_NE(t.Plugin(), nullptr);
    EXPECT_EQ(t.host.alerts, std::vector<std::string>{kMissingFileAlert});
    EXPECT_TRUE(t.host.tools.empty());
    EXPECT_TRUE(t.host.menuItems.empty());
    EXPECT_TRUE(t.host.annotators.empty());
    EXPECT_TRUE(t.host.panels.empty());
    EXPECT_EQ(t.host.notifiers.size(), 2u);  // the framework's own two
    EXPECT_EQ(gSorvane, nullptr);
    EXPECT_EQ(t.Plugin()->startupCompleted, 0);

    const struct {
        PathMember member;
        const char* path;
    } cases[] = {
        {&Sorvane::appDataFolder, "A"},
        {&Sorvane::userFolder, "A\\Sorvane"},
        {&Sorvane::assetsFolder, "A\\Sorvane\\assets"},
        {&Sorvane::assetListFile, "A\\Sorvane\\assets\\map.txt"},
        {&Sorvane::pluginFolder, "H\\Plug-ins\\Sorvane"},
        {&Sorvane::pluginFile, "H\\Plug-ins\\Sorvane\\Sorvane.aip"},
        {&Sorvane::legacySettingsFile, "H\\Plug-ins\\Sorvane\\SorvaneSetting.txt"},
        {&Sorvane::settingsFile, "A\\Sorvane\\SorvaneSetting.txt"},
        {&Sorvane::arrowheadsFile, "A\\Sorvane\\Arrowheads.ai"},
        {&Sorvane::customStyleFile, "A\\Sorvane\\customDef.sty"},
        {&Sorvane::latexDriverFile, "A\\Sorvane\\pdflatex_min\\bin\\win32\\Sorvane.tex"},
        {&Sorvane::equationFile, "A\\Sorvane\\pdflatex_min\\bin\\win32\\equation.tex"},
        {&Sorvane::typesetPdfFile, "A\\Sorvane\\pdflatex_min\\Sorvane.pdf"},
        {&Sorvane::typesetDviFile, "A\\Sorvane\\pdflatex_min\\Sorvane.dvi"},
        {&Sorvane::typesetPngFile, "A\\Sorvane\\pdflatex_min\\Sorvane.png"},
        {&Sorvane::latexFolder, "A\\Sorvane\\pdflatex_min\\bin\\win32"},
        {&Sorvane::pdflatexProgram, "A\\Sorvane\\pdflatex_min\\bin\\win32\\pdflatex.exe"},
        {&Sorvane::latexProgram, "A\\Sorvane\\pdflatex_min\\bin\\win32\\latex.exe"},
        {&Sorvane::dvipngProgram, "A\\Sorvane\\pdflatex_min\\bin\\win32\\dvipng.exe"},
        {&Sorvane::cepPanelFolder, "A\\Adobe\\CEP\\extensions\\SorvanePanel"},
        {&Sorvane::panelVersionFile, "A\\Adobe\\CEP\\extensions\\SorvanePanel\\js\\version.js"},
    };
    for (const auto& c : cases) EXPECT_STREQ(t.Plugin()->*c.member, c.path);
}

// A path that does not fit its buffer stays empty instead of being cut short.
TEST(Startup, TooLongAppDataLeavesItsPathsEmpty)
{
    StartupTestHost t(false);
    platform::SetEnvironmentVariable("APPDATA", "C:\\" + std::string(kPathBufferSize - 8, 'x'));
    ASSERT_EQ(t.Startup(), kNoErr);
    EXPECT_EQ(std::strlen(t.Plugin()->appDataFolder), kPathBufferSize - 5u);
    EXPECT_STREQ(t.Plugin()->userFolder, "");
    EXPECT_STREQ(t.Plugin()->settingsFile, "");
    EXPECT_STREQ(t.Plugin()->panelVersionFile, "");
}

// Without its own notifiers the plug-in still gets post-start-up; shut-down writes no settings
// but hands back the cursor manager and the label character features made there.
TEST(Startup, MissingPluginFileWritesNoSettingsAtShutdown)
{
    StartupTestHost t(false);
    ASSERT_EQ(t.Startup(), kNoErr);
    EXPECT_TRUE(fs::is_directory(t.UserFolder()));  // made before the check
    EXPECT_EQ(t.host.cursorManagers.size(), 1u);
    EXPECT_EQ(t.host.charFeatures.size(), 3u);
    t.Shutdown();
    EXPECT_FALSE(fs::exists(t.UserFolder() / "SorvaneSetting.txt"));
    EXPECT_TRUE(t.host.cursorManagers.empty());
    EXPECT_TRUE(t.host.charFeatures.empty());
}

// A settings file left in the plug-in folder moves to the user folder only when that has none.
TEST(Startup, OlderSettingsFileMovesOnlyWhenTheUserFolderHasNone)
{
    for (bool userFileExists : {false, true}) {
        SCOPED_TRACE(userFileExists);
        StartupTestHost t;
        const fs::path legacy = t.Plugins() / "Sorvane" / "SorvaneSetting.txt";
        std::ofstream(legacy) << "dotSize=9.0\n";
        if (userFileExists) t.WriteUserFile("SorvaneSetting.txt", "dotSize=4.0\n");
        ASSERT_EQ(t.Startup(), kNoErr);
        const std::string settings =
            testsupport::ReadFileText(t.UserFolder() / "SorvaneSetting.txt");
        EXPECT_EQ(fs::exists(legacy), userFileExists);
        EXPECT_NE(settings.find(userFileExists ? "dotSize=4.00\n" : "dotSize=9.00\n"),
                  std::string::npos);
    }
}

// A full start-up publishes the object, finds the host window and the module, starts COM and
// registers; shut-down releases COM, writes the settings, deletes the typesetting outputs and
// destroys the native panel.
TEST(Startup, FullStartupAndShutdown)
{
    StartupTestHost t;
    const platform::WindowHandle window = platform::control::AddTopLevelWindow(
        "illustrator", "Adobe Illustrator 2023", platform::Rect{0, 0, 1280, 1024});
    t.WriteUserFile("pdflatex_min/Sorvane.pdf", "pdf");
    t.WriteUserFile("pdflatex_min/Sorvane.png", "png");
    ASSERT_EQ(t.Startup(), kNoErr);
    Sorvane* plugin = t.Plugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(gSorvane, plugin);
    EXPECT_EQ(plugin->startupCompleted, 1);
    EXPECT_EQ(plugin->hostWindow, window);
    EXPECT_NE(plugin->moduleHandle, nullptr);
    EXPECT_EQ(plugin->moduleHandle, platform::FindLoadedModule(shelltest::kPluginFile));
    EXPECT_EQ(platform::control::ComInitCount(), 1);
    EXPECT_EQ(t.host.tools.size(), 40u);
    ASSERT_EQ(t.host.annotators.size(), 1u);
    EXPECT_TRUE(t.host.annotators[0].active);
    EXPECT_EQ(plugin->annotator->mode, kModeIdle);
    // Post-start-up: the cursor manager and the panels' extension suite.
    EXPECT_NE(plugin->cursorResourceManager, nullptr);
    EXPECT_NE(sCsxsExtension, nullptr);
    EXPECT_TRUE(t.host.alerts.empty());

    plugin->styleSettings.dotSize = 7.5;
    t.Shutdown();
    EXPECT_EQ(gSorvane, nullptr);
    EXPECT_EQ(platform::control::ComInitCount(), 0);
    EXPECT_NE(
        testsupport::ReadFileText(t.UserFolder() / "SorvaneSetting.txt").find("dotSize=7.50\n"),
        std::string::npos);
    EXPECT_FALSE(fs::exists(t.UserFolder() / "pdflatex_min" / "Sorvane.pdf"));
    EXPECT_FALSE(fs::exists(t.UserFolder() / "pdflatex_min" / "Sorvane.png"));
    ASSERT_EQ(t.host.panels.size(), 1u);
    EXPECT_TRUE(t.host.panels[0].destroyed);
    EXPECT_TRUE(t.host.cursorManagers.empty());
    EXPECT_TRUE(t.host.charFeatures.empty());
}

// The host sees the registrations in one order: the framework's notifiers, the Annotator, the
// tools, the plug-in's notifiers, the Edit-menu items and last the native panel, which is shown.
TEST(Startup, RegistrationsComeInTheirOrder)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    std::vector<std::string> calls;
    for (const std::string& line : t.host.LogLines()) {
        const std::size_t start = line.find("\"call\":\"");
        if (start == std::string::npos) continue;
        const std::size_t name = start + 8;
        std::string call = line.substr(name, line.find('"', name) - name);
        if (call == "AcquireSuite" || call == "ReleaseSuite" || call == "Message") continue;
        if (calls.empty() || calls.back() != call) calls.push_back(call);
    }
    const std::vector<std::string> expected = {
        "AddNotifier", "AddAnnotator",          "AddTool",    "AddNotifier",
        "AddMenuItem", "AddMenuGroupAsSubMenu", "AddMenuItem"};
    ASSERT_GE(calls.size(), expected.size());
    const auto firstCalls = calls.begin() + static_cast<std::ptrdiff_t>(expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), firstCalls), expected);
    const std::vector<std::string> last = {"AddMenuItem", "PanelCreate", "PanelShow"};
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), last);
}

TEST(Startup, HostWindowOfAnotherTitleIsNotTaken)
{
    StartupTestHost t;
    platform::control::AddTopLevelWindow("illustrator", "Adobe Illustrator 2022",
                                         platform::Rect{0, 0, 10, 10});
    platform::control::AddTopLevelWindow("Other", "Adobe Illustrator 2023",
                                         platform::Rect{0, 0, 10, 10});
    ASSERT_EQ(t.Startup(), kNoErr);
    EXPECT_EQ(t.Plugin()->hostWindow, nullptr);
}

// The version message is set after the registrations when the panel's number differs.
TEST(Startup, PanelVersionMismatchSetsTheStartupMessage)
{
    const struct {
        const char* versionFile;  // null: none
        std::string message;
    } cases[] = {
        {"const version = 10503000;\n", ""},
        {"const version = 10504000;\n",
         "실행 파일 버전과 패널 UI의 버전이 일치하지 않습니다.\n실행 파일 버전: 1.5.3\n패널 버전: "
         "1.5.4\n일부 기능이 제대로 작동하지 않을 수 있습니다."},
        {nullptr,
         "실행 파일 버전과 패널 UI의 버전이 일치하지 않습니다.\n실행 파일 버전: 1.5.3\n패널 버전: "
         "1.5.2 이하\n일부 기능이 제대로 작동하지 않을 수 있습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versionFile != nullptr ? c.versionFile : "no file");
        StartupTestHost t;
        if (c.versionFile != nullptr) {
            const fs::path file =
                t.AppData() / "Adobe" / "CEP" / "extensions" / "SorvanePanel" / "js";
            fs::create_directories(file);
            std::ofstream(file / "version.js") << c.versionFile;
        }
        ASSERT_EQ(t.Startup(), kNoErr);
        EXPECT_EQ(t.Plugin()->startupMessage, c.message);
    }
}

constexpr const char* kNotSavedAlert =
    "설정을 저장하지 못했습니다.\nC:\\Users\\sim\\AppData\\Roaming\\Sorvane\\SorvaneSetting.txt\n"
    "이 파일을 쓸 수 있는지 확인해 주십시오. 바꾼 설정은 다음 실행 때 사라집니다.";

// A reload empties the texts the settings are written from (the tool fields' texts, the label
// fonts); the file takes them just before, and they are read back from it before anything else
// writes it, so that no write loses a value the session held.
TEST(Startup, AReloadReadsTheEmptiedSettingsBackBeforeAnyWrite)
{
    StartupTestHost t;
    t.WriteUserFile("SorvaneSetting.txt",
                    "Tool_LengthDuzoveviv_DistanceFromLine=40\nxFont=HandPicked-Italic\n");
    ASSERT_EQ(t.Startup(), kNoErr);
    const fs::path file = t.UserFolder() / "SorvaneSetting.txt";
    // What the session holds (the dot tool's radius took the dot size's text after the file was
    // written at start-up).
    ASSERT_TRUE(t.Plugin()->SaveSettings());
    const std::string before = testsupport::ReadFileText(file);
    ASSERT_NE(before.find("\nTool_LengthDuzoveviv_DistanceFromLine=40\n"), std::string::npos);

    for (int reload = 0; reload < 2; ++reload) {
        ASSERT_EQ(t.host.Reload(), kNoErr);
        Sorvane& p = *t.Plugin();
        EXPECT_EQ(p.toolInput.paramText[0][0][0], "40");
        EXPECT_EQ(p.styleSettings.xFont, "HandPicked-Italic");
        EXPECT_EQ(p.styleSettings.oFont, "LatinModernMathJax_Tauk-Regular");
        EXPECT_TRUE(p.SaveSettings());
        EXPECT_EQ(testsupport::ReadFileText(file), before);
    }
    t.Plugin()->styleSettings.dotSize = 7.5;
    t.Shutdown();
    std::string expected = before;
    expected.replace(expected.find("\ndotSize=6.00\n"), 14, "\ndotSize=7.50\n");
    EXPECT_EQ(testsupport::ReadFileText(file), expected);
}

// Every text a reload empties, each at a value of its own in the file (every tool field's text
// longer than one character, the three label fonts), is written back as the file holds it.
TEST(Startup, EveryTextTheFileHoldsIsWrittenBackAfterAReload)
{
    std::string edited;
    {
        StartupTestHost first;
        ASSERT_EQ(first.Startup(), kNoErr);
        const std::string defaults =
            testsupport::ReadFileText(first.UserFolder() / "SorvaneSetting.txt");
        for (std::size_t start = 0, end; (end = defaults.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string line = defaults.substr(start, end - start);
            const std::size_t equals = line.find('=');
            const std::string key = line.substr(0, equals);
            const bool toolText =
                key.starts_with("Tool_") && !key.ends_with("Gap") && line.size() - equals > 2;
            if (toolText) line += "5";
            if (key == "xFont" || key == "yFont" || key == "oFont") line += "-Edited";
            edited += line + "\n";
        }
    }
    StartupTestHost t;
    t.WriteUserFile("SorvaneSetting.txt", edited);
    ASSERT_EQ(t.Startup(), kNoErr);
    const fs::path file = t.UserFolder() / "SorvaneSetting.txt";
    ASSERT_EQ(testsupport::ReadFileText(file), edited);
    // The session's texts: the file's, but the dot tool's radius, which took the dot size's text.
    std::string held = edited;
    const std::string radius = "\nTool_DrawDot_DotRadius=6\n";
    held.replace(held.find(radius), radius.size(), "\nTool_DrawDot_DotRadius=6.00\n");
    ASSERT_TRUE(t.Plugin()->SaveSettings());
    ASSERT_EQ(testsupport::ReadFileText(file), held);
    ASSERT_EQ(t.host.Reload(), kNoErr);
    EXPECT_TRUE(t.Plugin()->SaveSettings());
    EXPECT_EQ(testsupport::ReadFileText(file), held);
    ASSERT_EQ(t.host.Reload(), kNoErr);
    t.Shutdown();
    EXPECT_EQ(testsupport::ReadFileText(file), held);
}

// A settings file that exists but cannot be read at the reload: the emptied texts take their
// defaults, nothing is written over the file, and the user is told that the settings are not
// saved.
TEST(Startup, AReloadThatCannotReadTheSettingsHoldsEveryWrite)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    const fs::path file = t.UserFolder() / "SorvaneSetting.txt";
    fs::remove(file);
    fs::create_directories(file / "kept");  // a folder in its place: there, but not readable
    ASSERT_EQ(t.host.Reload(), kNoErr);
    Sorvane& p = *t.Plugin();
    EXPECT_EQ(p.settingsLoaded, 0);
    EXPECT_EQ(p.toolInput.paramText[0][0][0], "25");
    EXPECT_EQ(p.styleSettings.xFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_FALSE(p.SaveSettings());
    t.Shutdown();
    EXPECT_TRUE(fs::is_directory(file / "kept"));
    EXPECT_EQ(t.host.alerts, std::vector<std::string>{kNotSavedAlert});
}

// A settings file that start-up finds but cannot read is not written over with the defaults the
// session runs on: not at start-up, not after a reload that can read it again, not at shut-down.
// The user is told once that the settings are not saved.
TEST(Startup, ASettingsFileThatCannotBeReadAtStartupIsNeverWrittenOver)
{
    StartupTestHost t;
    const fs::path file = t.UserFolder() / "SorvaneSetting.txt";
    fs::create_directories(file / "kept");  // a folder in its place: there, but not readable
    ASSERT_EQ(t.Startup(), kNoErr);
    EXPECT_EQ(t.Plugin()->styleSettings.dotSize, 6.0);
    EXPECT_EQ(t.host.alerts, std::vector<std::string>{kNotSavedAlert});

    // The file is readable again (whatever held it let go): the session still holds defaults.
    fs::remove_all(file);
    const std::string kept = "dotSize=5\nTool_LengthDuzoveviv_DistanceFromLine=40\n";
    t.WriteUserFile("SorvaneSetting.txt", kept);
    ASSERT_EQ(t.host.Reload(), kNoErr);
    EXPECT_FALSE(t.Plugin()->SaveSettings());
    t.Shutdown();
    EXPECT_EQ(testsupport::ReadFileText(file), kept);
    EXPECT_EQ(t.host.alerts, std::vector<std::string>{kNotSavedAlert});
}

// A settings file that cannot be written (a read-only per-user folder) is said in one alert a
// session, whatever writes it and however often; the file keeps what it held.
TEST(Startup, ASettingsFileThatCannotBeWrittenIsSaidOnceASession)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    const fs::path file = t.UserFolder() / "SorvaneSetting.txt";
    const std::string before = testsupport::ReadFileText(file);
    ASSERT_TRUE(platform::control::SetFolderReadOnly(shelltest::kUserFolder, true));
    Sorvane& p = *t.Plugin();
    p.styleSettings.dotSize = 7.5;
    EXPECT_FALSE(p.SaveSettings());
    const std::string alert =
        "설정을 저장하지 "
        "못했습니다.\nC:\\Users\\sim\\AppData\\Roaming\\Sorvane\\SorvaneSetting.txt\n"
        "이 파일을 쓸 수 있는지 확인해 주십시오. 바꾼 설정은 다음 실행 때 사라집니다.";
    EXPECT_EQ(t.host.alerts, std::vector<std::string>{alert});
    EXPECT_FALSE(p.SaveSettings());
    ASSERT_EQ(t.host.Reload(), kNoErr);
    EXPECT_FALSE(t.Plugin()->SaveSettings());
    t.Shutdown();
    EXPECT_EQ(t.host.alerts, std::vector<std::string>{kNotSavedAlert});
    EXPECT_EQ(testsupport::ReadFileText(file), before);
}

// A reload follows the unloading of the code, when no alert can be shown: a write that fails
// there leaves the alert to the next write that fails, where the user sees it.
TEST(Startup, AWriteThatFailsAtAReloadIsSaidByTheNextWrite)
{
    StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    ASSERT_TRUE(platform::control::SetFolderReadOnly(shelltest::kUserFolder, true));
    ASSERT_EQ(t.host.Unload(), kNoErr);
    ASSERT_EQ(t.host.Reload(), kNoErr);
    EXPECT_TRUE(t.host.alerts.empty());
    EXPECT_FALSE(t.Plugin()->SaveSettings());
    t.Shutdown();
    EXPECT_EQ(t.host.alerts, std::vector<std::string>{kNotSavedAlert});
}

// From the start: the start-up's own write says it, and the values read are used.
TEST(Startup, ASettingsFileThatCannotBeWrittenAtStartupIsSaidThen)
{
    StartupTestHost second;
    second.WriteUserFile("SorvaneSetting.txt", "dotSize=5\n");
    ASSERT_TRUE(platform::control::SetFolderReadOnly(shelltest::kUserFolder, true));
    ASSERT_EQ(second.Startup(), kNoErr);
    EXPECT_EQ(second.host.alerts, std::vector<std::string>{kNotSavedAlert});
    EXPECT_EQ(second.Plugin()->styleSettings.dotSize, 5.0);
}

// ---- Start-ups that fail at a registration: the host's suites with one function replaced

const BasicSuite* gHostBasic = nullptr;
HostErr gAnnotatorFailure = kNoErr;
AnnotatorSuite gFailingAnnotator;
PanelSuite gFailingPanel;

HostErr AcquireWithFailures(const char* name, int32_t version, const void** suite)
{
    const HostErr error = gHostBasic->AcquireSuite(name, version, suite);
    if (error == kNoErr && std::strcmp(name, AnnotatorSuite::kName) == 0)
        *suite = &gFailingAnnotator;
    if (error == kNoErr && std::strcmp(name, PanelSuite::kName) == 0) *suite = &gFailingPanel;
    return error;
}

HostErr FailingAddAnnotator(PluginRef, const char*, AnnotatorHandle*) { return gAnnotatorFailure; }
HostErr FailingPanelShow(PanelHandle, bool) { return kBadParameterErr; }

// Start-up through the plug-in's entry with the host's suites as replaced.
class FailingStartup {
public:
    explicit FailingStartup(StartupTestHost& t)
        : basic_{AcquireWithFailures, t.host.Basic()->ReleaseSuite}
    {
        gHostBasic = t.host.Basic();
        gFailingAnnotator = *hostsim::HostApp::Suite<AnnotatorSuite>();
        gFailingPanel = *hostsim::HostApp::Suite<PanelSuite>();
        message.d.self = t.host.PluginReference();
        message.d.basic = &basic_;
    }
    HostErr Run() { return PluginMain(kCallerInterface, kSelectorStartup, &message); }

    InterfaceMessage message;

private:
    const BasicSuite basic_;
};

// Without a registered Annotator start-up fails with the host's code; the object is deleted and
// COM released, and the Annotator had its field addresses from its creation on.
TEST(Startup, FailedAnnotatorRegistrationFailsTheStartup)
{
    StartupTestHost t;
    FailingStartup start(t);
    gFailingAnnotator.AddAnnotator = FailingAddAnnotator;
    gAnnotatorFailure = kNotFoundErr;
    EXPECT_EQ(start.Run(), kNotFoundErr);
    EXPECT_EQ(start.message.d.globals, nullptr);
    EXPECT_EQ(gSorvane, nullptr);
    EXPECT_EQ(platform::control::ComInitCount(), 0);
    EXPECT_TRUE(t.host.tools.empty());
    EXPECT_EQ(t.host.HeldSuiteCount(), 0);

    // The operation itself, on an object of its own.
    Sorvane plugin(t.host.PluginReference());
    sAnnotator = &gFailingAnnotator;
    EXPECT_EQ(plugin.AddAnnotator(nullptr), kNotFoundErr);
    ASSERT_NE(plugin.annotator, nullptr);
    EXPECT_EQ(plugin.annotator->toolIdRef, &plugin.toolId);
    EXPECT_EQ(plugin.annotator->hitToleranceRef, &plugin.styleSettings.hitTolerance);
    EXPECT_EQ(plugin.toolId, -1);
    sAnnotator = nullptr;
}

// The native panel's show decides the start-up result; when it fails the object is deleted, so
// the panel that holds it as user data is destroyed with it and COM is released.
TEST(Startup, FailedNativePanelShowFailsTheStartupAndDestroysThePanel)
{
    StartupTestHost t;
    FailingStartup start(t);
    gFailingPanel.Show = FailingPanelShow;
    EXPECT_EQ(start.Run(), kBadParameterErr);
    EXPECT_EQ(start.message.d.globals, nullptr);
    EXPECT_EQ(gSorvane, nullptr);
    EXPECT_EQ(platform::control::ComInitCount(), 0);
    ASSERT_EQ(t.host.panels.size(), 1u);
    EXPECT_TRUE(t.host.panels[0].destroyed);
    EXPECT_EQ(t.host.HeldSuiteCount(), 0);
}

}  // namespace

namespace {

using paneltest::Pairs;

// A started plug-in whose panels the user has filled in, reloaded by the host.
class ReloadKeepsInputsTest : public paneltest::PanelHandlerTest {
protected:
    void Menu(const char* name)
    {
        const hostsim::MenuItemRecord* item = t_.host.FindMenuItemByName(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_EQ(t_.host.GoMenuItem(item->id), kNoErr) << name;
    }
    // The last message the panel got, read as JSON.
    nlohmann::ordered_json Last(SorvanePanelController* Sorvane::*panel)
    {
        const std::vector<std::string> sent = Messages(panel);
        if (sent.empty()) return "nothing sent";
        const auto parsed = paneltest::ParseStrictJson(sent.back());
        EXPECT_TRUE(parsed.ok);
        return parsed.value;
    }
};

// Everything the user gave the panels before a reload is there after it, as the user left it:
// each row gives its inputs through the panel, and after the host reloads the plug-in (twice)
// checks them where the user meets them again: the message that reopens the panel, the next
// draw or import, or the input the next run reads.
TEST_F(ReloadKeepsInputsTest, WhatThePanelsWereGivenOutlivesAReload)
{
    t_.host.SetView(300, 200, 1.0);
    t_.WriteUserFile("assets/card.svg",
                     R"(<svg width="36" height="18"><rect width="36" height="18"/></svg>)");
    p_->assetGroups = {"(기본)"};
    p_->assetFiles["(기본)"] = {{"card", {"card.svg", 36.665}}};
    const std::vector<std::string> setting3D = {"180+45", "10", "80", "2/3", "1.5", "0.5",
                                                "1",      "0",  "0",  "0.5", "0",   "1",
                                                "0",      "0",  "0",  "0",   "1",   "-1"};
    const std::vector<std::string> graphTexts = {"x^2/2-1", "-2", "2", "10", "30"};
    const struct Row {
        const char* what;
        std::function<void()> give;
        std::function<void()> check;
    } rows[] = {
        {"the piecewise function and its ratio",
         [&] {
             Send(&Sorvane::drawPiecewisePanel, Pairs{{"type", "1"},
                                                      {"piecewiseNum", "1"},
                                                      {"piecewiseFunc1", "x"},
                                                      {"piecewiseFunc1SegNum", "2"},
                                                      {"piecewiseFunc2", "x+1"},
                                                      {"piecewiseFunc2SegNum", "2"},
                                                      {"piecewiseRange1Left", "0"},
                                                      {"piecewiseRange1Right", "1"},
                                                      {"piecewiseRange2Right", "2"},
                                                      {"piecewiseWhere1", "1"},
                                                      {"piecewiseRatio", "30"}});
         },
         [&] {
             EXPECT_EQ(p_->piecewiseInput.piecewiseRatioText, "30");
             EXPECT_EQ(p_->piecewiseInput.pieceText[1], "x+1");
             EXPECT_EQ(p_->piecewiseInput.boundaryText[2], "2");
             const std::size_t arts = t_.host.CurrentDocument()->arts.size();
             Send(&Sorvane::drawPiecewisePanel, Pairs{{"type", "0"}, {"piecewiseNum", "1"}});
             EXPECT_EQ(Last(&Sorvane::drawPiecewisePanel)["messageType"], "updateValue");
             EXPECT_GT(t_.host.CurrentDocument()->arts.size(), arts);
         }},
        {"the 3D setting's texts",
         [&] {
             Pairs answer;
             for (int i = 0; i < kSetting3DEntryCount; ++i)
                 answer.push_back({std::string(kSetting3DKeys[i]), setting3D[i]});
             Send(&Sorvane::setting3DPanel, answer);
         },
         [&] {
             Menu("3DSetting");
             const auto message = Last(&Sorvane::setting3DPanel);
             EXPECT_EQ(message["messageType"], "3DSetting");
             EXPECT_EQ(message["settingValue"], nlohmann::ordered_json(setting3D));
             EXPECT_EQ(p_->setting3D.values[0], 225.0);
         }},
        {"the parameter control's texts",
         [&] {
             Send(&Sorvane::parameterControlPanel,
                  Pairs{{"parameterControlStart1", "1+1"}, {"parameterControlGap2", "0.5"}});
         },
         [&] {
             EXPECT_EQ(p_->parameterControlTexts[0], "1+1");
             EXPECT_EQ(p_->parameterControlTexts[4], "0.5");
             EXPECT_EQ(p_->parameterControlTexts[8], "0");
         }},
        {"a command's texts, check boxes and the command panel's options",
         [&] {
             Pairs pairs = {{"title", "2"}, {"func", "2"}, {"type", "-1"}, {"check1", "1"}};
             for (std::size_t i = 0; i < graphTexts.size(); ++i)
                 pairs.push_back({"parameterValue" + std::to_string(i + 1), graphTexts[i]});
             Send(&Sorvane::commandPanel, pairs);
             Send(&Sorvane::commandPanel,
                  Pairs{{"setClosePanel", "0"}, {"memorizeLastCommandFocus", "1"}});
         },
         [&] {
             Menu("Graph2D");
             const auto message = Last(&Sorvane::commandPanel);
             EXPECT_EQ(message["messageType"], "executeCommand");
             EXPECT_EQ(message["parameter"], nlohmann::ordered_json(graphTexts));
             EXPECT_EQ(message["checkBox"][0], 1);
             EXPECT_EQ(message["closeWhenExit"], "0");
             EXPECT_EQ(message["memorizeLastCommandFocus"], "1");
         }},
        {"the piecewise panel's options",
         [&] {
             Send(&Sorvane::drawPiecewisePanel,
                  Pairs{{"setClosePanel", "0"}, {"setSwitchToSelectionTool", "0"}});
         },
         [&] {
             Menu("drawPiecewiseGraph");
             const auto message = Last(&Sorvane::drawPiecewisePanel);
             EXPECT_EQ(message["messageType"], "drawPiecewise");
             EXPECT_EQ(message["closePiecewisePanelWhenExit"], "0");
             EXPECT_EQ(message["switchToSelectionToolWhenDrawPiecewise"], "0");
         }},
        {"a tool's number, check box and option",
         [&] {
             Send(&Sorvane::toolPanel, Pairs{{"parameterValue1", "2*20"},
                                             {"radio12", "1"},
                                             {"toolSet", "0"},
                                             {"toolidx", "1"}});
             Send(&Sorvane::toolPanel, Pairs{{"check1", "1"}, {"toolSet", "1"}, {"toolidx", "0"}});
         },
         [&] {
             EXPECT_EQ(p_->toolInput.paramText[0][1][0], "2*20");
             EXPECT_EQ(p_->toolInput.radioValue[0][1][0], 1);
             EXPECT_EQ(p_->toolInput.checkValue[1][0][0], 1);
         }},
        {"labels in a font whose letters lie at private code points",
         [&] {
             t_.host.SetFonts({{"NanumGothic", "Nanum Gothic"},
                               {"LatinModernMathJax_Tauk-Italic", "Latin Modern Math Italic"},
                               {"LatinModernMathJax_Tauk-Regular", "Latin Modern Math"},
                               {"HyhwpEQ", "HyhwpEQ"}});
             Send(&Sorvane::settingPanel, Pairs{{"xFont", "HyhwpEQ"},
                                                {"yFont", "HyhwpEQ"},
                                                {"oFont", "HyhwpEQ"},
                                                {"xFontIsStandard", "0"},
                                                {"yFontIsStandard", "0"},
                                                {"oFontIsStandard", "0"},
                                                {"fontSize", "36.665"}});
         },
         [&] {
             // The plane axes' x and y labels: "x" and "y" moved to U+E0FC and U+E0FD, where
             // the font has them.
             Send(&Sorvane::commandPanel, Pairs{{"title", "2"},
                                                {"func", "0"},
                                                {"type", "0"},
                                                {"parameterValue1", "-5"},
                                                {"parameterValue2", "5"},
                                                {"parameterValue3", "-5"},
                                                {"parameterValue4", "5"},
                                                {"parameterValue5", "1"}});
             std::vector<std::u16string> labels;
             for (const auto& [id, art] : t_.host.CurrentDocument()->arts)
                 if (art.kind == hostsim::ArtKind::Text) labels.push_back(art.text);
             std::sort(labels.begin(), labels.end());
             EXPECT_EQ(labels, (std::vector<std::u16string>{u"O", u"\uE0FC", u"\uE0FD"}));
         }},
        {"the asset list", [] {},
         [&] {
             const std::size_t arts = t_.host.CurrentDocument()->arts.size();
             Send(&Sorvane::importAssetsPanel, Pairs{{"assetsIndex", "0"}, {"assetsID", "card"}});
             EXPECT_GT(t_.host.CurrentDocument()->arts.size(), arts);
             EXPECT_TRUE(t_.host.alerts.empty()) << t_.host.alerts.back();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.give();
    }
    t_.host.alerts.clear();
    ASSERT_EQ(t_.host.Reload(), kNoErr);
    ASSERT_EQ(t_.host.Reload(), kNoErr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.check();
    }
}

}  // namespace
