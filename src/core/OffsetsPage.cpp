#include "core/OffsetsPage.h"

namespace ozo {

std::string offsetsPageAddress(std::string_view offsetsIniText, std::string_view mapName)
{
    std::string address;
    address.reserve(offsetsIniText.size() + mapName.size() + 12);
    for (char c : offsetsIniText)
        if (c != '\r' && c != '\n')
            address += c;
    address += mapName;
    address += ".retail.html";
    return address;
}

bool namesNetworkPath(std::string_view path)
{
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

} // namespace ozo
