// The settings file: any content is read, and the file the reader writes back is read again
// at a fresh start. The written file must be a fixed point: its second reading writes it again
// byte for byte and gives the same texts, so no typed setting changes or gets lost between two
// starts. The written file also stays within what the reader reads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "catalog/Catalog.h"
#include "platform/Files.h"
#include "shell/SettingsFile.h"

namespace {

struct Start {
    std::unique_ptr<Sorvane> plugin;
    std::string written;
};

// The steps of the tools' numeric fields as the catalogue is built: the one part of the
// catalogue that reading the settings changes.
std::vector<double> BuiltSteps()
{
    std::vector<double> steps;
    for (const auto& group : ToolCatalog.tools) {
        for (const CatalogTool& tool : group) {
            for (const CatalogToolNumber& number : tool.numbers) steps.push_back(number.step);
        }
    }
    return steps;
}

// The catalogue as a fresh start has it.
void RestoreCatalog()
{
    static const std::vector<double> built = [] {
        BuildCatalog();
        return BuiltSteps();
    }();
    std::size_t i = 0;
    for (auto& group : ToolCatalog.tools) {
        for (CatalogTool& tool : group) {
            for (CatalogToolNumber& number : tool.numbers) number.step = built[i++];
        }
    }
}

// A start of the plug-in on a settings file of this content: the catalogue as built, the
// reading and the file it writes back.
Start StartWith(std::string_view content)
{
    RestoreCatalog();
    Start start{fuzz::NewPlugin(), {}};
    fuzz::Check(platform::WriteWholeFile(start.plugin->settingsFile, content),
                "write the settings file");
    start.plugin->ReadSettings();
    start.written = platform::ReadWholeFile(start.plugin->settingsFile).value_or("");
    return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzz::ScratchAppData scratch;
    const Start first = StartWith(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::Check(!first.written.empty(), "the reading writes the file back");
    fuzz::Check(first.written.size() <= kSettingsFileReadLimit,
                "the written file is read whole at the next start");

    const Start second = StartWith(first.written);
    fuzz::Check(second.written == first.written, "the written file reads back to itself");
    const StyleSettings& a = first.plugin->styleSettings;
    const StyleSettings& b = second.plugin->styleSettings;
    fuzz::Check(a.xFont == b.xFont && a.yFont == b.yFont && a.oFont == b.oFont,
                "the label fonts are kept");
    for (int g = 0; g < kToolInputGroups; ++g) {
        for (int t = 0; t < kToolInputTools; ++t) {
            for (int p = 0; p < kToolInputParams; ++p) {
                fuzz::Check(first.plugin->toolInput.paramText[g][t][p] ==
                                second.plugin->toolInput.paramText[g][t][p],
                            "the tool texts are kept");
            }
        }
    }
    return 0;
}
