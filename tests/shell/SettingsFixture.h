/*
 * Gives each test a plug-in on the in-memory host whose per-user paths resolve into a fresh
 * temporary folder. SetUp clears the platform simulation, creates and mounts that folder under
 * kAppData, creates the host and copies its suites into the global suite pointers, then makes the
 * plug-in and builds the catalog. TearDown undoes these steps in reverse: it destroys the plug-in
 * while the host and suites still exist, and it deletes the folder last. Tests drive the settings
 * file through WriteSettings, SettingsText and Restart.
 */
#pragma once
// A plug-in object on the in-memory host with a temporary folder mounted as the per-user
// application-data folder, for the tests of the settings file, the state initialisation, the
// asset list and the fonts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostaccess/HostSuites.h"
#include "hostsim/HostApp.h"
#include "platform/Control.h"
#include "platform/Files.h"
#include "plugin/Sorvane.h"

namespace settings_test {

// SetUp mounts kAppData onto the temporary folder, so every path below, which lies under it, is
// read and written inside that folder.
inline constexpr const char* kAppData = "C:\\Users\\u\\AppData\\Roaming";
inline constexpr const char* kUserFolder = "C:\\Users\\u\\AppData\\Roaming\\Sorvane";
inline constexpr const char* kSettingsFile =
    "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\SorvaneSetting.txt";
inline constexpr const char* kAssetsFolder = "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\assets";
inline constexpr const char* kAssetListFile =
    "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\assets\\map.txt";

// Splits on '\n' only, so a '\r' stays in its line. Empty text gives no lines, and a final '\n'
// adds no empty line, while "a\n\nb" gives "a", "" and "b".
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::control::Reset();
        // The counter is static, so it counts across all tests of the process; combined with the
        // process id it gives each SetUp its own folder name.
        static std::atomic<int> counter{0};
        local_ = std::filesystem::temp_directory_path() /
                 ("sorvane-settings-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Clears anything left under the same name before the folders that kUserFolder and
        // kAssetsFolder need are created.
        std::filesystem::remove_all(local_);
        std::filesystem::create_directories(local_ / "Sorvane" / "assets");
        ASSERT_TRUE(platform::control::MountFolder(kAppData, local_));

        host_ = std::make_unique<hostsim::HostApp>();
        // The global suite pointers are set only after the host exists, and TearDown clears them
        // before the host is destroyed.
        sFont = hostsim::HostApp::Suite<FontSuite>();
        sDocument = hostsim::HostApp::Suite<DocumentSuite>();
        sDocumentTextResources = hostsim::HostApp::Suite<DocumentTextResourcesSuite>();
        sCharStyle = hostsim::HostApp::Suite<CharStyleSuite>();
        sCharFeatures = hostsim::HostApp::Suite<CharFeaturesSuite>();
        sUser = hostsim::HostApp::Suite<UserSuite>();

        // NewPlugin stops before the state initialisation; tests that need that step call Restart.
        plugin_ = NewPlugin();
        BuildCatalog();
    }

    void TearDown() override
    {
        // The plug-in goes first, while the suites and host it may call still exist; the folder is
        // removed only after Reset has dropped the mount.
        plugin_.reset();
        sFont = nullptr;
        sDocument = nullptr;
        sDocumentTextResources = nullptr;
        sCharStyle = nullptr;
        sCharFeatures = nullptr;
        sUser = nullptr;
        host_.reset();
        ResetCatalog();
        platform::control::Reset();
        std::filesystem::remove_all(local_);
    }

    Sorvane& plugin() { return *plugin_; }
    Annotator& annotator() { return *plugin_->annotator; }
    hostsim::HostApp& host() { return *host_; }

    void WriteSettings(const std::string& content)
    {
        // ASSERT_TRUE inside a helper returns only from the helper, so the calling test carries on
        // after a failed write.
        ASSERT_TRUE(platform::WriteWholeFile(kSettingsFile, content));
    }
    std::string SettingsText()
    {
        // A missing file reads as "<missing>", which the text of an empty file cannot match.
        return platform::ReadWholeFile(kSettingsFile).value_or("<missing>");
    }

    // A fresh object that runs the start-up's state initialisation on the current settings file.
    void Restart()
    {
        // The new object is built before the assignment destroys the old one.
        plugin_ = NewPlugin();
        plugin_->InitStateAndReadSettings();
    }

    // An object with an Annotator and the per-user paths, as the start-up leaves it before the
    // state initialisation.
    static std::unique_ptr<Sorvane> NewPlugin()
    {
        auto plugin = std::make_unique<Sorvane>(nullptr);
        plugin->annotator = new Annotator();
        std::snprintf(plugin->userFolder, kPathBufferSize, "%s", kUserFolder);
        std::snprintf(plugin->settingsFile, kPathBufferSize, "%s", kSettingsFile);
        std::snprintf(plugin->assetsFolder, kPathBufferSize, "%s", kAssetsFolder);
        std::snprintf(plugin->assetListFile, kPathBufferSize, "%s", kAssetListFile);
        return plugin;
    }

    std::filesystem::path local_;
    std::unique_ptr<hostsim::HostApp> host_;
    std::unique_ptr<Sorvane> plugin_;
};

}  // namespace settings_test
