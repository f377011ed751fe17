// sorvane-sim [--plugin PATH] [--appdata DIR] [--plugins DIR] SCENARIO
//
// Acts as the host application: sets up the stand-in operating system (the user's roaming
// application-data folder and the host's Plug-ins folder as Windows paths mounted onto folders
// of this machine, and the application's main window), installs the plug-in at the scenario's
// "startup" line as its installer would (the module into the Plug-ins folder, its shipped
// resources into the user's folder) and loads it, and runs the scenario. A Plug-ins folder given
// with --plugins is used as it is: the module is loaded from --plugin, and a folder without
// Sorvane/Sorvane.aip is noted on standard error at the "startup" line. At the scenario's end, or
// at a bad line that stops it, the host quits: a plug-in still running is shut down. Exit
// status: 0 when every line ran, 1 for a bad line or file, 2 for bad arguments (a path argument
// that cannot be used among them).

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "hostsim/HostApp.h"
#include "hostsim/Scenario.h"
#include "platform/Control.h"
#include "platform/Environment.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppDataWindows = "C:\\Users\\sim\\AppData\\Roaming";
constexpr const char* kPluginsWindows = "C:\\Program Files\\Host\\Plug-ins";
constexpr const char* kPluginFileWindows =
    "C:\\Program Files\\Host\\Plug-ins\\Sorvane\\Sorvane.aip";
// The plug-in's folder in the user's roaming application data, and the resources its installer
// ships into it (files of the source tree's resource folder, SORVANE_RESOURCES_DIR).
constexpr const char* kUserFolderWindows = "C:\\Users\\sim\\AppData\\Roaming\\Sorvane";
constexpr std::array<const char*, 1> kShippedResources = {"Arrowheads.ai"};
// The host application's main window, as the running application has it.
constexpr const char* kMainWindowClass = "illustrator";
constexpr const char* kMainWindowTitle = "Adobe Illustrator 2023";

int Usage(const char* why)
{
    std::cerr << "sorvane-sim: " << why << "\n"
              << "usage: sorvane-sim [--plugin PATH] [--appdata DIR] [--plugins DIR] SCENARIO\n";
    return 2;
}

// Why the path given for the option cannot be used as the folder the program needs (writable:
// it must take new files); empty when it can.
std::string FolderProblem(const std::string& path, bool writable)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return "no such folder";
    if (!fs::is_directory(status)) return "not a folder";
    if (::access(path.c_str(), writable ? (R_OK | W_OK | X_OK) : (R_OK | X_OK)) != 0)
        return writable ? "the folder cannot be written" : "the folder cannot be read";
    return "";
}

// Why the path cannot be read as a file; empty when it can.
std::string FileProblem(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return "no such file";
    if (!fs::is_regular_file(status)) return "not a file";
    if (::access(path.c_str(), R_OK) != 0) return "the file cannot be read";
    return "";
}

// Refuses a path argument that cannot be used: a message naming it, exit status 2.
int BadPath(const std::string& what, const std::string& path, const std::string& problem)
{
    return Usage((what + " " + path + ": " + problem).c_str());
}

// Installs each shipped resource the plug-in's folder in the user's application data lacks, as
// the plug-in's installer puts them there; a file the folder holds already is kept. False with a
// message when one cannot be installed.
bool InstallShippedResources(std::string* error)
{
    for (const char* name : kShippedResources) {
        const std::string target = std::string(kUserFolderWindows) + "\\" + name;
        if (platform::FileExists(target)) continue;
        const fs::path source = fs::path(SORVANE_RESOURCES_DIR) / name;
        std::ifstream in(source, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (!in ||
            (!platform::FolderExists(kUserFolderWindows) &&
             !platform::CreateFolder(kUserFolderWindows)) ||
            !platform::WriteWholeFile(target, bytes.str())) {
            *error = "cannot install " + source.string() + " as " + target;
            return false;
        }
    }
    return true;
}

// A fresh folder under the system's temporary folder; empty on failure.
fs::path MakeTempFolder(const char* prefix)
{
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / (std::string(prefix) + "XXXXXX")).string();
    if (ec) return {};
    if (mkdtemp(tmpl.data()) == nullptr) return {};
    return tmpl;
}

struct TempFolders {
    std::vector<fs::path> folders;
    ~TempFolders()
    {
        for (const fs::path& f : folders) {
            std::error_code ec;
            fs::remove_all(f, ec);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    std::string pluginPath = SORVANE_DEFAULT_PLUGIN;
    std::string appData;
    std::string plugins;
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        if (a == "--plugin") {
            if (!value(&pluginPath)) return Usage("--plugin needs a path");
        } else if (a == "--appdata") {
            if (!value(&appData)) return Usage("--appdata needs a folder");
        } else if (a == "--plugins") {
            if (!value(&plugins)) return Usage("--plugins needs a folder");
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage(("unknown option " + a).c_str());
        } else if (scenario.empty()) {
            scenario = a;
        } else {
            return Usage("more than one scenario");
        }
    }
    if (scenario.empty()) return Usage("no scenario");
    // Every path argument is checked before anything runs, so that a mistyped one is not run
    // with a fresh temporary folder or fails half-way through the scenario.
    if (std::string why = FileProblem(scenario); !why.empty())
        return BadPath("cannot read", scenario, why);
    if (std::string why = FileProblem(pluginPath); !why.empty())
        return BadPath("--plugin", pluginPath, why);
    if (!appData.empty()) {
        if (std::string why = FolderProblem(appData, true); !why.empty())
            return BadPath("--appdata", appData, why);
    }
    if (!plugins.empty()) {
        if (std::string why = FolderProblem(plugins, false); !why.empty())
            return BadPath("--plugins", plugins, why);
    }

    std::ifstream in(scenario, std::ios::binary);
    if (!in) {
        std::cerr << "sorvane-sim: cannot read " << scenario << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    TempFolders temps;
    if (appData.empty()) {
        const fs::path t = MakeTempFolder("sorvane-appdata-");
        if (t.empty()) {
            std::cerr << "sorvane-sim: cannot make a temporary folder\n";
            return 1;
        }
        temps.folders.push_back(t);
        appData = t.string();
    }
    const bool ownPlugins = plugins.empty();
    if (ownPlugins) {
        const fs::path t = MakeTempFolder("sorvane-plugins-");
        if (t.empty()) {
            std::cerr << "sorvane-sim: cannot make a temporary folder\n";
            return 1;
        }
        temps.folders.push_back(t);
        plugins = t.string();
    }

    platform::control::Reset();
    if (!platform::control::MountFolder(kAppDataWindows, appData) ||
        !platform::control::MountFolder(kPluginsWindows, plugins)) {
        std::cerr << "sorvane-sim: cannot mount the folders\n";
        return 1;
    }
    platform::SetEnvironmentVariable("APPDATA", kAppDataWindows);
    platform::control::AddTopLevelWindow(kMainWindowClass, kMainWindowTitle, {0, 0, 1920, 1080});

    hostsim::HostApp host;
    host.SetPluginsFolder(std::string(kPluginsWindows) + "\\");

    hostsim::ScenarioOptions options;
    options.legacyLatexInstaller = SORVANE_LEGACY_LATEX_INSTALLER;
    options.loadPlugin = [&](std::string* error) -> PluginMainFunction {
        std::string load = pluginPath;
        if (!ownPlugins && !fs::is_regular_file(fs::path(plugins) / "Sorvane" / "Sorvane.aip")) {
            // The plug-in looks for its file there and, without it, registers nothing.
            std::cerr << "sorvane-sim: note: " << plugins
                      << " (--plugins) holds no Sorvane/Sorvane.aip: the plug-in will say its file "
                         "is misplaced and register no tool, menu or panel\n";
        }
        if (ownPlugins) {
            // Install the module where the host's Plug-ins folder keeps it, and load that copy.
            const fs::path dir = fs::path(plugins) / "Sorvane";
            const fs::path target = dir / "Sorvane.aip";
            std::error_code ec;
            fs::create_directories(dir, ec);
            fs::copy_file(pluginPath, target, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                *error =
                    "cannot install " + pluginPath + " as " + target.string() + ": " + ec.message();
                return nullptr;
            }
            load = target.string();
        }
        if (!InstallShippedResources(error)) return nullptr;
        void* module = dlopen(load.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = dlerror();
            *error = "cannot load " + load + ": " + (why != nullptr ? why : "unknown error");
            return nullptr;
        }
        void* entry = dlsym(module, "PluginMain");
        if (entry == nullptr) {
            *error = load + " exports no PluginMain";
            return nullptr;
        }
        platform::control::RegisterModule(kPluginFileWindows);
        return reinterpret_cast<PluginMainFunction>(entry);
    };

    hostsim::ScenarioRunner runner(host, options);
    const hostsim::ScenarioResult result = runner.Run(text.str(), scenario);
    // The host quits, whether the scenario ran to its end or stopped at a bad line: a plug-in
    // that was started and not shut down gets its shutdown, as from a host that closes, and
    // frees its object (it holds the only reference to it when its start-up registered nothing).
    if (host.PluginHoldsObject()) host.Shutdown();
    if (!result.ok) {
        std::cerr << result.message << "\n";
        return 1;
    }
    if (host.StartupFailed()) {
        std::cerr << "sorvane-sim: note: the plug-in's start-up failed with "
                  << hostsim::ResultText(host.StartupResult()) << "\n";
    }
    return 0;
}
