#pragma once
// The stock map names offered by every map picker, and the file that holds
// a map of a given name.
#include "core/PathStyle.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ozo {

// The 31 stock map names, in their sorted order.
extern const std::array<std::string_view, 31> MapNameList;

// The offsets viewer's list: MapNameList without "bitmaps" (30 names).
std::vector<std::string_view> offsetsMapNames();

// The file of the map `name` (its name without ".map") in a folder:
// "<folder><sep><name>.map", with no separator added after a folder that
// ends in one (as the maps folder does).
std::string mapFileIn(PathStyle style, std::string_view folder, std::string_view name);

} // namespace ozo
