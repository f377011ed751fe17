/*
 * Builds a Sorvane plug-in object constructed from nullptr, gives it a new Annotator, and fills
 * its four path buffers from kUserFolder; snprintf cuts each path at kPathBufferSize.
 */
#include "FuzzSupport.h"

#include <cstdio>

#include "annotator/Annotator.h"

namespace fuzz {

std::unique_ptr<Sorvane> NewPlugin()
{
    auto plugin = std::make_unique<Sorvane>(nullptr);
    plugin->annotator = new Annotator();
    std::snprintf(plugin->userFolder, kPathBufferSize, "%s", kUserFolder);
    std::snprintf(plugin->settingsFile, kPathBufferSize, "%s\\SorvaneSetting.txt", kUserFolder);
    std::snprintf(plugin->assetsFolder, kPathBufferSize, "%s\\assets", kUserFolder);
    std::snprintf(plugin->assetListFile, kPathBufferSize, "%s\\assets\\map.txt", kUserFolder);
    return plugin;
}

}  // namespace fuzz
