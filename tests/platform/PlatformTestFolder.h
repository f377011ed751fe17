#pragma once
// A fresh folder under the system temp folder for one test, removed afterwards, and a reset
// of the stand-in before and after the test.

#include "platform/Control.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace platformtest {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::control::Reset();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("sorvane-platform-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                 "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }

    void TearDown() override
    {
        platform::control::Reset();
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }

    // A folder below the test's folder, created.
    std::filesystem::path Folder(const std::string& relative)
    {
        std::filesystem::path folder = root_ / relative;
        std::filesystem::create_directories(folder);
        return folder;
    }

    static void WriteLocal(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    static std::string ReadLocal(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root_;
};

}  // namespace platformtest
