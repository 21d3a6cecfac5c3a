// The ANSI code page conversions of Windows.
#include "platform/os/AnsiText.h"

#include <windows.h>

namespace ozo::os {

std::wstring widenAnsi(std::string_view text)
{
    if (text.empty())
        return {};
    // The first call has no buffer and asks only for the length in wide characters. The second
    // call fills a string of exactly that length, so no terminator is added. A failed first call
    // gives 0, and so an empty result.
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string narrowAnsi(std::wstring_view text)
{
    if (text.empty())
        return {};
    // The same two passes, counted in bytes. A character that the code page lacks becomes the
    // system's default character.
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

} // namespace ozo::os
