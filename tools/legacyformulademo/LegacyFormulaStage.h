#pragma once
// The legacy formula stage: the plug-in started in the stand-in host over one 600 x 400
// document, as the host loads it, with its per-user folder (the user's roaming folder
// C:\Users\stage\AppData\Roaming) and the host's Plug-ins folder on fresh folders of this
// machine. The formula demo and the legacy typesetting benchmark run on it.

#include <filesystem>

#include "hostsim/HostApp.h"

class Sorvane;

namespace legacyformulademo {

class LegacyFormulaStage {
public:
    LegacyFormulaStage();
    ~LegacyFormulaStage();
    LegacyFormulaStage(const LegacyFormulaStage&) = delete;
    LegacyFormulaStage& operator=(const LegacyFormulaStage&) = delete;

    // Whether the plug-in's start-up succeeded; the plug-in object while it did.
    bool Started() const { return started_; }
    Sorvane& Plugin() const;
    hostsim::HostApp& Host() { return host_; }

    // The installation's output folder (pdflatex_min) of the per-user folder, on this machine.
    std::filesystem::path Outputs() const;

    // Installs the legacy formula programs into the per-user folder with
    // scripts/install-legacy-latex; false when TeX Live is not installed.
    bool InstallTexLive() const;

private:
    std::filesystem::path root_;
    hostsim::HostApp host_;
    bool started_ = false;
};

}  // namespace legacyformulademo
