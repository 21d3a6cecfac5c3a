#pragma once
// How paths are spelled: Windows paths use "\" and drive letters, POSIX paths
// use "/" and have no drives. The program always builds paths in the native
// style; tests also run the Windows style to check exact strings.
#include <string>
#include <string_view>

namespace ozo {

enum class PathStyle { Windows, Posix };

constexpr PathStyle nativePathStyle()
{
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

constexpr char separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

// True for the separators of the style ("\" and "/" on Windows, "/" on POSIX).
bool isSeparator(PathStyle style, char c);

// folder + separator + name; a folder that already ends in a separator gets none.
std::string joinPath(PathStyle style, std::string_view folder, std::string_view name);

// A path that names its place from some current folder: not "C:...", not
// "\\server" or "\..." (Windows), not "/..." (POSIX). Empty text is not one.
bool isRelativePath(PathStyle style, std::string_view path);

// The last component of a path (text after the last separator).
std::string_view lastComponent(PathStyle style, std::string_view path);

// The path without its last component and without the separator before it.
std::string_view parentPath(PathStyle style, std::string_view path);

// Replaces every "\" of a relative Windows-style fragment ("..\maps\") by the
// style's separator.
std::string nativeFragment(PathStyle style, std::string_view windowsFragment);

// Lower-case of ASCII letters only; other bytes are left alone.
std::string asciiLower(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Whether text ends with suffix, ASCII letters compared without regard to
// case ("MAP.BAT" ends with ".bat").
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

} // namespace ozo
