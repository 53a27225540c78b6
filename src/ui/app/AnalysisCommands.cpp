#include "ui/app/AnalysisCommands.h"

#include "ui/framework/CommandRegistry.h"

namespace zv {

namespace {

// The advertisers grid's copy and open commands, each an id with a text whose two parts, split by
// a newline, are a longer description and the short label. The ids run without a gap, 2265 to
// 2273.
const CCommandSpec kAnalysisCommands[] = {
    { 2265, "Copy the landing URLs of the selected advertisements\nCopy Selected Landing URLs" },
    { 2266, "Copy the landing URLs of all advertisements\nCopy All Landing URLs" },
    { 2267, "Copy the display URLs of the selected advertisements\nCopy Selected Display URLs" },
    { 2268, "Copy the display URLs of all advertisements\nCopy All Display URLs" },
    { 2269, "Copy the titles of the selected advertisements\nCopy Selected Titles" },
    { 2270, "Copy the titles of all advertisements\nCopy All Titles" },
    { 2271, "Copy the texts of the selected advertisements\nCopy Selected Ad Texts" },
    { 2272, "Copy the texts of all advertisements\nCopy All Ad Texts" },
    { 2273, "Open the landing URL of the selected advertisement\nOpen Landing URL in Browser" },
};

} // namespace

void RegisterAnalysisCommands(CCommandRegistry &registry)
{
    // Registers the whole table at once, so every id above must stay distinct from the other
    // registered commands.
    registry.add(kAnalysisCommands);
}

} // namespace zv
