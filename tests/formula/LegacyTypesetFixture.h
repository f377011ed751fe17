#pragma once
// The plug-in started in the stand-in host with a legacy formula installation in its per-user
// folder: either the stand-in programs of tests/data/formula/legacy/fake-tex (installed as
// latex.exe, dvipng.exe and pdflatex.exe) or the shipped launchers over TeX Live, installed by
// scripts/install-legacy-latex. Tests run workers through the plug-in object's operations.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "formula/LegacyTypesetting.h"
#include "platform/Control.h"
#include "shell/StartupTestHost.h"
#include "support/DataFiles.h"

namespace formulatest {

using Clock = std::chrono::steady_clock;

// The Windows path of the per-user folder's installation folder.
inline constexpr const char* kLatexFolder =
    "C:\\Users\\sim\\AppData\\Roaming\\Sorvane\\pdflatex_min\\bin\\win32";

class LegacyTypesetTest : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        shelltest::StartedPluginTest::SetUp();
        std::filesystem::create_directories(Bin());
    }

    // The installation's folders on this machine: the programs' folder and the outputs'.
    std::filesystem::path Out() const { return t_.UserFolder() / "pdflatex_min"; }
    std::filesystem::path Bin() const { return Out() / "bin" / "win32"; }

    void InstallFakePrograms() const
    {
        for (const char* name : {"latex.exe", "dvipng.exe", "pdflatex.exe"}) {
            std::filesystem::copy_file(testsupport::DataPath("formula/legacy/fake-tex"),
                                       Bin() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // Installs the shipped launchers with scripts/install-legacy-latex; false when TeX Live is
    // not installed (the installer then installs nothing).
    bool InstallTexLive() const
    {
        const std::string script =
            std::string(SORVANE_SOURCE_DIR) + "/scripts/install-legacy-latex";
        const std::string command = "'" + script + "' '" + t_.AppData().string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2) << "the installer failed";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Starts a worker after forgetting what earlier ones left: the shell requests and the
    // stand-in programs' notes (process ids, arguments, go files).
    bool Start(const std::string& formula, bool final = false)
    {
        platform::control::ClearShellRequests();
        for (const auto& entry : std::filesystem::directory_iterator(Out())) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".pid" || ext == ".child" || ext == ".args" ||
                entry.path().filename().string().starts_with("go-")) {
                std::filesystem::remove(entry.path());
            }
        }
        return p_->StartLegacyTypesetting(formula.c_str(), final);
    }

    // Starts a worker and waits for its end (at most 2 minutes, a bound only a hung worker
    // reaches); the run's wall-clock time.
    Clock::duration Typeset(const std::string& formula, bool final = false)
    {
        const Clock::time_point start = Clock::now();
        EXPECT_TRUE(Start(formula, final));
        EXPECT_EQ(p_->WaitForLegacyTypesetting(120000), platform::WaitResult::Ended);
        return Clock::now() - start;
    }

    TypesetStatus Status() const { return p_->legacyTypeset.typesetStatus; }

    // The handle of the program the worker runs. A started program can write its notes before
    // the worker has stored its handle, but the worker starts and stores it under the lock: read
    // under the lock, the handle is there once the program's notes are, while the program waits.
    platform::ProcessHandle RunningProcess() const
    {
        std::lock_guard lock(p_->legacyTypeset.processLock);
        return p_->legacyTypeset.typesetProcess;
    }

    // The programs the worker asked the shell for, by file name, in order.
    static std::vector<std::string> Programs()
    {
        std::vector<std::string> names;
        for (const platform::control::ShellRecord& r : platform::control::ShellRequests()) {
            names.push_back(r.request.file.substr(r.request.file.find_last_of('\\') + 1));
        }
        return names;
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(Out() / name); }

    // Waits up to the bound for a file to appear.
    bool WaitForFile(const std::string& name,
                     std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) const
    {
        const Clock::time_point end = Clock::now() + bound;
        while (!Exists(name)) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The stand-in writes the file and then its content: wait for the content too.
        while (testsupport::ReadFileText(Out() / name).empty() && Clock::now() <= end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    }

    // The process id a stand-in program wrote into NAME.pid or NAME.child.
    pid_t PidIn(const std::string& name) const
    {
        EXPECT_TRUE(WaitForFile(name));
        return static_cast<pid_t>(std::stol(testsupport::ReadFileText(Out() / name)));
    }

    // Whether the process has gone (or is a zombie nobody waits for) within the bound.
    static bool Gone(pid_t pid, std::chrono::milliseconds bound = std::chrono::milliseconds(2000))
    {
        const Clock::time_point end = Clock::now() + bound;
        do {
            const std::string stat =
                testsupport::ReadFileText("/proc/" + std::to_string(pid) + "/stat");
            if (stat.empty() || stat.find(") Z ") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (Clock::now() < end);
        return false;
    }
};

}  // namespace formulatest
