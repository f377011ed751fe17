#pragma once
// Runs the sorvane-sim program with the real plug-in, as a user runs a scenario. For test
// programs built with the paths of both (SORVANE_SIM_PATH, SORVANE_PLUGIN_PATH).

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// Runs sorvane-sim with the real plug-in in the folder, with args after the plug-in's path
// (quoted as the shell reads them); its standard output goes to out.txt and its standard error
// to err.txt in the folder. The exit status, or -1 when the program did not exit.
inline int RunSimWithPlugin(const std::filesystem::path& dir, const std::string& args)
{
    const std::string command = "cd '" + dir.string() +
                                "' && '" SORVANE_SIM_PATH "' --plugin '" SORVANE_PLUGIN_PATH "' " +
                                args + " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace testsupport
