// sorvane-sim [--plugin PATH] [--appdata DIR] [--plugins DIR] SCENARIO
//
// Acts as the host application: sets up the stand-in operating system (the user's roaming
// application-data folder and the host's Plug-ins folder as Windows paths mounted onto folders
// of this machine, and the application's main window), loads the plug-in module at the
// scenario's "startup" line and runs the scenario. Exit status: 0 when every line ran, 1 for a bad
// line or file, 2 for bad arguments.

#include <dlfcn.h>
#include <unistd.h>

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

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppDataWindows = "C:\\Users\\sim\\AppData\\Roaming";
constexpr const char* kPluginsWindows = "C:\\Program Files\\Host\\Plug-ins";
constexpr const char* kPluginFileWindows =
    "C:\\Program Files\\Host\\Plug-ins\\Sorvane\\Sorvane.aip";
// The host application's main window, as the running application has it.
constexpr const char* kMainWindowClass = "illustrator";
constexpr const char* kMainWindowTitle = "Adobe Illustrator 2023";

int Usage(const char* why)
{
    std::cerr << "sorvane-sim: " << why << "\n"
              << "usage: sorvane-sim [--plugin PATH] [--appdata DIR] [--plugins DIR] SCENARIO\n";
    return 2;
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
