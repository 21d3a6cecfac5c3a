#pragma once
// On Windows, paths and command lines are 8-bit text in the ANSI code page,
// as the settings files hold them; the system's wide-character calls and
// std::filesystem need them widened (and names read back narrowed) through
// that code page. Windows only (win32/AnsiText.cpp).
#include <string>
#include <string_view>

namespace ozo::os {

std::wstring widenAnsi(std::string_view text);
std::string narrowAnsi(std::wstring_view text);

} // namespace ozo::os
