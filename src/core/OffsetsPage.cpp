/*
 * Builds an offsets page address from the Offsets.ini text and a map name, reads the map back from
 * a page's file name, and tells network paths from local ones.
 */
#include "core/OffsetsPage.h"

namespace ozo {

std::string offsetsPageAddress(std::string_view offsetsIniText, std::string_view mapName)
{
    std::string address;
    // 12 is the length of ".retail.html". CR and LF are dropped wherever they stand, not only at
    // the end.
    address.reserve(offsetsIniText.size() + mapName.size() + 12);
    for (char c : offsetsIniText)
        if (c != '\r' && c != '\n')
            address += c;
    address += mapName;
    address += ".retail.html";
    return address;
}

std::string offsetsPageMapName(std::string_view fileName)
{
    constexpr std::string_view suffix = ".retail.html";
    // The name must be strictly longer: ".retail.html" alone gives no map. Only the suffix is
    // lowered, so "Ui.RETAIL.HTML" gives "Ui".
    if (fileName.size() <= suffix.size())
        return {};
    const std::string_view end = fileName.substr(fileName.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i])
            return {};
    }
    return std::string(fileName.substr(0, fileName.size() - suffix.size()));
}

bool namesNetworkPath(std::string_view path)
{
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

} // namespace ozo
