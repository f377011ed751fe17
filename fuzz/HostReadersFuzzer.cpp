// The stand-in host's readers of outside text: scenario lines, symbol libraries, SVG drawings,
// the headers of placed pictures and JSON (the panels' messages and what tests read back). A line
// either splits into tokens or is refused with a message; a library or a drawing either reads or
// is refused with a message at an offset inside the text; a picture's size, when one is read, is
// positive and finite; a JSON text either reads, and is then written back as a text that reads
// back as the same value, or is refused with a message.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "hostsim/HtmlPanels.h"
#include "hostsim/Json.h"
#include "hostsim/PlacedFiles.h"
#include "hostsim/Scenario.h"
#include "hostsim/SymbolLibrary.h"

namespace {

void ReadJson(std::string_view text)
{
    std::string error;
    const std::optional<hostsim::Json> value = hostsim::ParseJson(text, &error);
    const hostsim::PanelMessageReading message = hostsim::ReadPanelMessage(text);
    fuzz::Check(message.ok == (value.has_value() || text.empty()),
                "a panel message reads as the JSON reader reads it");
    if (!value) {
        fuzz::Check(!error.empty(), "a refused JSON text says why");
        return;
    }
    const std::string written = hostsim::JsonText(*value);
    const std::optional<hostsim::Json> back = hostsim::ParseJson(written);
    fuzz::Check(back.has_value(), "what the writer writes reads back");
    fuzz::Check(back && *back == *value, "as the value that was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::vector<std::string> tokens;
        std::string error;
        const bool ok = hostsim::TokenizeScenarioLine(text.substr(pos, end - pos), &tokens, &error);
        fuzz::Check(ok || !error.empty(), "a refused scenario line says why");
        pos = end + 1;
    }

    const hostsim::SymbolLibraryResult library = hostsim::ParseSymbolLibrary(text);
    if (!library.ok) {
        fuzz::Check(!library.error.empty(), "a refused library says why");
        fuzz::Check(library.offset <= text.size(), "the problem lies inside the text");
    }

    const hostsim::SvgDrawing drawing = hostsim::ParseSvgDrawing(text);
    if (!drawing.ok) {
        fuzz::Check(!drawing.error.empty(), "a refused drawing says why");
        fuzz::Check(drawing.offset <= text.size(), "the problem lies inside the text");
    }
    for (const auto& size :
         {hostsim::ReadPngSize(text), hostsim::ReadJpegSize(text), hostsim::ReadSvgSize(text)}) {
        if (!size) continue;
        fuzz::Check(size->width > 0 && size->height > 0, "a picture has a positive size");
        fuzz::Check(std::isfinite(size->width) && std::isfinite(size->height),
                    "a picture has a finite size");
    }
    ReadJson(text);
    return 0;
}
