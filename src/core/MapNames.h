#pragma once
// The stock map names offered by every map picker.
#include <array>
#include <string_view>
#include <vector>

namespace ozo {

// The 31 stock map names, in their sorted order.
extern const std::array<std::string_view, 31> MapNameList;

// The offsets viewer's list: MapNameList without "bitmaps" (30 names).
std::vector<std::string_view> offsetsMapNames();

} // namespace ozo
