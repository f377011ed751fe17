#pragma once
// The examples of the repository (examples/*.scn), each played once by sorvane-sim with the real
// plug-in into a folder of its own (Examples_test.cpp holds the table of them). An ExampleRun is
// one example's folder after its run: the example wrote its files into out/ there, the run's
// per-user folder is appdata/. The facts each example's figure must show are members of it,
// defined beside the tests of their subjects.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/Json.h"
#include "support/DataFiles.h"

namespace simtest {

class ExampleRun {
public:
    explicit ExampleRun(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The facts of each example (a failed expectation marks the test failed).
    void Annotator();
    void Artwork();
    void Assets();
    void AxesVolume();
    void Calculus();
    void ClosedCurves();
    void Commands();
    void Conics();
    void Constructions();
    void CurveGraphs();
    void CurveGraphsMore();
    void Demo();
    void Export();
    void Fields();
    void FigureCommands();
    void Formula();
    void Graphs();
    void HostOnly();
    void Marks();
    void NativeUi();
    void NothingToDraw();
    void PanelHandlers();
    void Panels();
    void Piecewise();
    void PlaneCommands();
    void Poles();
    void Settings();
    void Transforms();

protected:
    // A file of the run's folder read as JSON; a failed expectation and null when it is not.
    hostsim::Json ReadJson(const std::string& name) const
    {
        auto value = hostsim::ParseJson(testsupport::ReadFileText(dir_ / name));
        EXPECT_TRUE(value) << name << " is not JSON";
        return value ? *value : hostsim::Json{};
    }

    // Anchor i of a path art's JSON as (x, y).
    static std::pair<double, double> Anchor(const hostsim::Json& path, std::size_t i)
    {
        const hostsim::Json& s = path["segments"][i];
        return {s[0].get<double>(), s[1].get<double>()};
    }

    // The lines of a log the run wrote (a save-log file of one JSON object per line), in order.
    std::vector<hostsim::Json> LogLines(const std::string& name) const
    {
        std::vector<hostsim::Json> lines;
        std::istringstream in(testsupport::ReadFileText(dir_ / name));
        for (std::string line; std::getline(in, line);) {
            auto value = hostsim::ParseJson(line);
            EXPECT_TRUE(value) << name << ": " << line;
            lines.push_back(value ? *value : hostsim::Json{});
        }
        return lines;
    }

    std::filesystem::path dir_;
};

}  // namespace simtest
