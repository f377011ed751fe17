// Start-up, post-start-up, reload and shut-down of the plug-in object.

#include <cstdio>
#include <string>

#include "annotator/Annotator.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/PluginVersion.h"
#include "platform/CodePage.h"
#include "platform/Com.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Modules.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"
#include "shell/Versions.h"

namespace {

constexpr const char* kMissingPluginFileAlert =
    "플러그인 파일(Sorvane.aip)의 이름 또는 경로가 잘못되었습니다. 올바른 위치에 올바른 이름으로 "
    "파일을 옮겨 주십시오.";

constexpr const char* kHostWindowClass = "illustrator";
constexpr const char* kHostWindowTitle = "Adobe Illustrator 2023";

// Writes format with the one text argument (a base folder) into the path buffer. A path on an
// empty base, or one that does not fit, is left empty rather than made relative or cut short, so
// that no file operation reaches a path other than the intended one.
void FormatPath(char (&buffer)[kPathBufferSize], const char* format, const char* base)
{
    buffer[0] = '\0';
    if (base == nullptr || base[0] == '\0') return;
    const int length = std::snprintf(buffer, kPathBufferSize, format, base);
    if (length < 0 || length >= kPathBufferSize) buffer[0] = '\0';
}

// The host's Plug-ins folder as UTF-8 text ending in a separator; empty when the host has none.
std::string HostPluginsFolder()
{
    if (sFolders == nullptr || sFolders->FindFolder == nullptr) return {};
    UnicodeString path;
    if (sFolders->FindFolder(kPluginsFolderType, false, &path) != kNoErr) return {};
    return platform::Utf16ToUtf8(path.units);
}

// Destroys the native panel through the host's panel suite and forgets it.
void DestroyNativePanel(Sorvane& plugin)
{
    if (plugin.nativePanel == nullptr) return;
    if (sPanel != nullptr && sPanel->Destroy != nullptr) sPanel->Destroy(plugin.nativePanel);
    plugin.nativePanel = nullptr;
}

// Hands back what post-start-up obtained from the host: the cursor manager, when the plug-in's
// own application-shutdown notification did not dispose of it (it is not registered when the
// plug-in file was missing), and the label styles' character features.
void ReleasePostStartupObjects(Sorvane& plugin)
{
    if (plugin.cursorResourceManager != nullptr && sUser != nullptr &&
        sUser->DisposeCursorResourceManager != nullptr) {
        sUser->DisposeCursorResourceManager(plugin.cursorResourceManager);
    }
    plugin.cursorResourceManager = nullptr;
    for (CharFeaturesRef* features :
         {&plugin.xLabelCharFeatures, &plugin.yLabelCharFeatures, &plugin.oLabelCharFeatures}) {
        if (*features != nullptr && sCharFeatures != nullptr && sCharFeatures->Release != nullptr) {
            sCharFeatures->Release(*features);
        }
        *features = nullptr;
    }
}

}  // namespace

HostErr Sorvane::StartupPlugin(InterfaceMessage* message)
{
    if (HostErr error = framework::Plugin::StartupPlugin(message)) return error;
    startupCompleted = 0;

    const std::string plugins = HostPluginsFolder();
    const std::string appData = platform::GetEnvironmentVariable("APPDATA").value_or("");
    FormatPath(appDataFolder, "%s", appData.c_str());
    FormatPath(userFolder, "%s\\Sorvane", appDataFolder);
    FormatPath(assetsFolder, "%s\\assets", userFolder);
    FormatPath(assetListFile, "%s\\map.txt", assetsFolder);
    if (!platform::FolderExists(userFolder)) platform::CreateFolder(userFolder);

    FormatPath(pluginFolder, "%sSorvane", plugins.c_str());
    FormatPath(pluginFile, "%s\\Sorvane.aip", pluginFolder);
    FormatPath(legacySettingsFile, "%s\\SorvaneSetting.txt", pluginFolder);
    FormatPath(settingsFile, "%s\\SorvaneSetting.txt", userFolder);
    FormatPath(arrowheadsFile, "%s\\Arrowheads.ai", userFolder);
    FormatPath(customStyleFile, "%s\\customDef.sty", userFolder);
    // A settings file left in the plug-in folder by an older version moves to the user folder,
    // unless the user folder has one already.
    if (platform::FileExists(legacySettingsFile) && !platform::PathExists(settingsFile)) {
        platform::MovePath(legacySettingsFile, settingsFile);
    }

    FormatPath(latexDriverFile, "%s\\pdflatex_min\\bin\\win32\\Sorvane.tex", userFolder);
    FormatPath(equationFile, "%s\\pdflatex_min\\bin\\win32\\equation.tex", userFolder);
    FormatPath(typesetPdfFile, "%s\\pdflatex_min\\Sorvane.pdf", userFolder);
    FormatPath(typesetDviFile, "%s\\pdflatex_min\\Sorvane.dvi", userFolder);
    FormatPath(typesetPngFile, "%s\\pdflatex_min\\Sorvane.png", userFolder);
    FormatPath(latexFolder, "%s\\pdflatex_min\\bin\\win32", userFolder);
    FormatPath(pdflatexProgram, "%s\\pdflatex.exe", latexFolder);
    FormatPath(latexProgram, "%s\\latex.exe", latexFolder);
    FormatPath(dvipngProgram, "%s\\dvipng.exe", latexFolder);
    FormatPath(cepPanelFolder, "%s\\Adobe\\CEP\\extensions\\SorvanePanel", appDataFolder);
    FormatPath(panelVersionFile, "%s\\js\\version.js", cepPanelFolder);

    // Without its file in place the plug-in stays loaded but offers nothing until the host quits.
    if (!platform::FileExists(pluginFile)) {
        ShowHostAlert(kMissingPluginFileAlert);
        return kNoErr;
    }

    gSorvane = this;
    panelVersion = ReadPanelVersion(panelVersionFile, &panelVersionText);
    hostWindow = platform::FindTopLevelWindow(kHostWindowClass, kHostWindowTitle);
    moduleHandle = platform::FindLoadedModule(pluginFile);
    platform::InitializeCom();
    ApplyUiTheme(1);
    startupMessage.clear();

    // Without a registered Annotator no tool message could be answered: start-up fails.
    if (HostErr error = AddAnnotator(message)) {
        platform::UninitializeCom();
        return error;
    }
    InitStateAndReadSettings();
    ReadAssetList();
    AddTools(message);
    AddNotifiers(message);
    const HostErr result = AddMenus(message);
    startupCompleted = 1;

    startupMessage = VersionMismatchMessage(sorvaneVersion, panelVersion, panelVersionText);
    // A failed start-up deletes the object without a shut-down: the native panel, which holds
    // the object as its user data, goes now, and COM is released.
    if (result != kNoErr) {
        DestroyNativePanel(*this);
        platform::UninitializeCom();
    }
    return result;
}

HostErr Sorvane::PostStartupPlugin()
{
    HostErr error = kNoErr;
    if (sUser != nullptr)
        error = sUser->CreateCursorResourceManager(pluginRef, &cursorResourceManager);
    AcquireOptionalSuites();
    if (sCharFeatures != nullptr) {
        sCharFeatures->Create(&xLabelCharFeatures);
        sCharFeatures->Create(&yLabelCharFeatures);
        sCharFeatures->Create(&oLabelCharFeatures);
    }
    return error;
}

HostErr Sorvane::ReloadPlugin(AccessMessage* message)
{
    const HostErr error = framework::Plugin::ReloadPlugin(message);
    // The settings were read only when start-up got that far; until the texts are back, nothing
    // writes the file.
    if (startupCompleted != 0) {
        RestoreSettingsTexts();
        // The theme's colours were made new (black) with the object: the dialogs and the panel
        // take them from the host again.
        ApplyUiTheme(0);
    }
    return error;
}

HostErr Sorvane::ShutdownPlugin(InterfaceMessage*)
{
    if (startupCompleted != 0) platform::UninitializeCom();
    if (ShouldWriteSettingsAtShutdown()) SaveSettings();
    // A typesetting worker would go on writing the outputs into an object that is going.
    StopLegacyTypesetting();
    DeleteFormulaTempFiles();
    DestroyNativePanel(*this);
    HidePanels();
    ReleasePostStartupObjects(*this);
    return kNoErr;
}
