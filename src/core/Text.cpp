/*
 * Provides two formatting helpers: joining strings with a separator and printing a number in
 * capital hexadecimal.
 */
#include "core/Text.h"

#include <cstdio>

namespace ozo {

std::string joinWith(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (const std::string& part : parts) {
        // Addresses are compared rather than text, so a part equal to the first one still gets its
        // separator.
        if (&part != &parts.front())
            text += separator;
        text += part;
    }
    return text;
}

std::string hexNumber(std::uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

} // namespace ozo
