#include "legacyformulademo/LegacyFormulaStage.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Control.h"
#include "platform/Environment.h"
#include "plugin/Sorvane.h"
#include "shell/PluginMain.h"

namespace legacyformulademo {

namespace {

constexpr const char* kAppData = "C:\\Users\\stage\\AppData\\Roaming";
constexpr const char* kPlugins = "C:\\Program Files\\Host\\Plug-ins";

}  // namespace

LegacyFormulaStage::LegacyFormulaStage()
{
    platform::control::Reset();
    // The process id in the name keeps stages of different processes apart; a leftover folder of
    // that name is emptied first.
    root_ = std::filesystem::temp_directory_path() /
            ("sorvane-legacy-formula-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "appdata");
    std::filesystem::create_directories(root_ / "plugins" / "Sorvane");
    // The placeholder makes the module path named to RegisterModule exist in the mounted Plug-ins
    // folder.
    std::ofstream(root_ / "plugins" / "Sorvane" / "Sorvane.aip") << "module";
    platform::control::MountFolder(kAppData, root_ / "appdata");
    platform::control::MountFolder(kPlugins, root_ / "plugins");
    platform::SetEnvironmentVariable("APPDATA", kAppData);
    platform::control::RegisterModule(std::string(kPlugins) + "\\Sorvane\\Sorvane.aip");
    host_.NewDocument(600, 400);
    host_.AttachPlugin(PluginMain);
    // Both conditions are needed: the host reports kNoErr and the plug-in has set gSorvane.
    started_ = host_.Startup() == kNoErr && gSorvane != nullptr;
}

LegacyFormulaStage::~LegacyFormulaStage()
{
    if (started_) host_.Shutdown();
    platform::control::Reset();
    std::error_code error;
    std::filesystem::remove_all(root_, error);
}

Sorvane& LegacyFormulaStage::Plugin() const { return *gSorvane; }

std::filesystem::path LegacyFormulaStage::Outputs() const
{
    return root_ / "appdata" / "Sorvane" / "pdflatex_min";
}

bool LegacyFormulaStage::InstallTexLive() const
{
    const std::string command = "'" + std::string(SORVANE_SOURCE_DIR) +
                                "/scripts/install-legacy-latex' '" + (root_ / "appdata").string() +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    // False when the shell could not run the script, a signal ended it or it exited nonzero.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace legacyformulademo
