#pragma once
// The step behind the offsets viewer's map list: the address of the chosen
// map's offsets page, formed anew at every request from Offsets.ini. Written
// against the platform interface; the window navigates to the address.
#include "platform/Platform.h"

#include <optional>
#include <string>

namespace ozo::offsets {

inline constexpr const char* offsetsFailureMessage = "Can't found Offsets.ini or html files";

// "<offsets folder><map>.retail.html": the whole text of Offsets.ini without
// its CR and LF characters, then the map name and ".retail.html". When
// Offsets.ini cannot be read, shows "Can't found Offsets.ini or html files"
// and gives nothing.
std::optional<std::string> pageAddress(Platform& platform, const std::string& mapName);

} // namespace ozo::offsets
