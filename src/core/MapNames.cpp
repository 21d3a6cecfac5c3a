/*
 * Holds the stock map names and names a map's file; offsetsMapNames keeps MapNameList's order and
 * leaves out only "bitmaps".
 */
#include "core/MapNames.h"

namespace ozo {

const std::array<std::string_view, 31> MapNameList = {
    "a10", "a30", "a50", "b30", "b40", "beavercreek", "bitmaps", "bloodgulch",
    "boardingaction", "c10", "c20", "c40", "carousel", "chillout", "d20", "d40",
    "damnation", "dangercanyon", "deathisland", "gephyrophobia", "hangemhigh",
    "icefields", "infinity", "longest", "prisoner", "putput", "ratrace",
    "sidewinder", "timberland", "ui", "wizard",
};

std::vector<std::string_view> offsetsMapNames()
{
    std::vector<std::string_view> names;
    for (auto name : MapNameList)
        if (name != "bitmaps")
            names.push_back(name);
    return names;
}

std::string mapFileIn(PathStyle style, std::string_view folder, std::string_view name)
{
    return joinPath(style, folder, std::string(name) + ".map");
}

} // namespace ozo
