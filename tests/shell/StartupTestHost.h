#pragma once
// The real plug-in entry in the stand-in host, with a per-user folder and a Plug-ins folder of
// its own: the user's roaming folder C:\Users\sim\AppData\Roaming (APPDATA) and the host's
// Plug-ins folder C:\Program Files\Host\Plug-ins are mounted on fresh folders of this machine,
// the plug-in file Sorvane\Sorvane.aip is put in place and registered as the loaded module.
// The host's Plug-ins folder answer is the host's default, so the plug-in finds its file.
// StartedPluginTest is the fixture of the tests that start the plug-in over one document.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "annotator/Annotator.h"
#include "hostsim/HostApp.h"
#include "platform/Control.h"
#include "platform/Environment.h"
#include "plugin/Sorvane.h"
#include "shell/PluginMain.h"

namespace shelltest {

inline constexpr const char* kAppDataRoot = "C:\\Users\\sim\\AppData\\Roaming";
inline constexpr const char* kPluginsRoot = "C:\\Program Files\\Host\\Plug-ins";
inline constexpr const char* kUserFolder = "C:\\Users\\sim\\AppData\\Roaming\\Sorvane";
inline constexpr const char* kPluginFile =
    "C:\\Program Files\\Host\\Plug-ins\\Sorvane\\Sorvane.aip";

// The plug-in object as the host keeps it between messages (its object pointer after the last
// message); null when none exists.
inline Sorvane* gHostHeldObject = nullptr;

// The plug-in's entry, noting the object pointer the host keeps.
inline HostErr RecordingPluginMain(const char* caller, const char* selector, void* message)
{
    const HostErr result = PluginMain(caller, selector, message);
    gHostHeldObject = static_cast<Sorvane*>(static_cast<MessageData*>(message)->globals);
    return result;
}

class StartupTestHost {
public:
    explicit StartupTestHost(bool withPluginFile = true)
    {
        platform::control::Reset();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("sorvane-shell-" + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                 "-" + test->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(AppData());
        std::filesystem::create_directories(Plugins() / "Sorvane");
        platform::control::MountFolder(kAppDataRoot, AppData());
        platform::control::MountFolder(kPluginsRoot, Plugins());
        platform::SetEnvironmentVariable("APPDATA", kAppDataRoot);
        if (withPluginFile) {
            std::ofstream(Plugins() / "Sorvane" / "Sorvane.aip") << "module";
            platform::control::RegisterModule(kPluginFile);
        }
        gHostHeldObject = nullptr;
        host.AttachPlugin(RecordingPluginMain);
    }

    ~StartupTestHost()
    {
        if (started_) host.Shutdown();
        gHostHeldObject = nullptr;
        platform::control::Reset();
        std::filesystem::remove_all(root_);
    }

    StartupTestHost(const StartupTestHost&) = delete;
    StartupTestHost& operator=(const StartupTestHost&) = delete;

    // "SP Interface" / "Startup" (and the application-started notifier when it succeeds).
    HostErr Startup()
    {
        const HostErr result = host.Startup();
        started_ = result == kNoErr;
        return result;
    }
    // The application-shutdown notifier and "SP Interface" / "Shutdown".
    HostErr Shutdown()
    {
        started_ = false;
        return host.Shutdown();
    }

    // The plug-in object while one exists.
    Sorvane* Plugin() const { return gHostHeldObject; }

    std::filesystem::path AppData() const { return root_ / "appdata"; }
    std::filesystem::path Plugins() const { return root_ / "plugins"; }
    // The per-user folder on this machine.
    std::filesystem::path UserFolder() const { return AppData() / "Sorvane"; }

    // Writes a file under the per-user folder (relative path with "/"), making its folders.
    void WriteUserFile(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path file = UserFolder() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    hostsim::HostApp host;

private:
    std::filesystem::path root_;
    bool started_ = false;
};

// A test of the real plug-in started in the stand-in host over one 600 x 400 document: t_ is
// the host, p_ the plug-in object and a_ its Annotator.
class StartedPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t_.host.NewDocument(600, 400);
        ASSERT_EQ(t_.Startup(), kNoErr);
        p_ = t_.Plugin();
        ASSERT_NE(p_, nullptr);
        a_ = p_->annotator;
        ASSERT_NE(a_, nullptr);
    }

    StartupTestHost t_;
    Sorvane* p_ = nullptr;
    Annotator* a_ = nullptr;
};

}  // namespace shelltest
