#pragma once
// The address of a stock map's offsets page.
#include <string>
#include <string_view>

namespace ozo {

// The whole text of Offsets.ini without any CR and LF characters, followed by
// the map name and ".retail.html". Nothing else of the text is changed: a
// file holding only a line break gives "<map>.retail.html".
std::string offsetsPageAddress(std::string_view offsetsIniText, std::string_view mapName);

// The map whose page a file name is ("<map>.retail.html", the suffix in
// any case); empty for any other name.
std::string offsetsPageMapName(std::string_view fileName);

// Whether a path names a file through another machine: it starts with two
// separators, "/" or "\" in any mix ("\\host\share\x", "//host/x",
// "\\?\UNC\host\x"). Windows opens a network connection for such a path,
// so the offsets viewer refuses it on every platform, as it refuses a page
// from the web.
bool namesNetworkPath(std::string_view path);

} // namespace ozo
