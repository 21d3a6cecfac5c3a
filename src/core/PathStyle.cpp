/*
 * Spells and takes apart paths by a PathStyle, looking only at separators and drive colons, never
 * at the file system; case folding touches ASCII letters only, so other bytes compare exactly.
 */
#include "core/PathStyle.h"

namespace ozo {

bool isSeparator(PathStyle style, char c)
{
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

std::string joinPath(PathStyle style, std::string_view folder, std::string_view name)
{
    std::string result(folder);
    // An empty folder gets no separator: joinPath(Windows, "", "a.map") is "a.map", while "maps"
    // gives "maps\a.map".
    if (!result.empty() && !isSeparator(style, result.back()))
        result += separator(style);
    result += name;
    return result;
}

std::string_view lastComponent(PathStyle style, std::string_view path)
{
    // Scans back from the end; a path ending in a separator gives an empty component, one without
    // any separator gives itself.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isSeparator(style, path[i - 1]))
            return path.substr(i);
    }
    return path;
}

std::string_view parentPath(PathStyle style, std::string_view path)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        // Drops the separator found: "C:\maps\x.map" gives "C:\maps"; "\x.map" and a bare name
        // both give empty.
        if (isSeparator(style, path[i - 1]))
            return path.substr(0, i - 1);
    }
    return {};
}

std::string nativeFragment(PathStyle style, std::string_view windowsFragment)
{
    std::string result(windowsFragment);
    if (style != PathStyle::Windows) {
        for (char& c : result)
            if (c == '\\')
                c = separator(style);
    }
    return result;
}

std::string asciiLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && asciiLower(a) == asciiLower(b);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

bool isRelativePath(PathStyle style, std::string_view path)
{
    if (path.empty() || isSeparator(style, path.front()))
        return false;
    // Any second character ':' counts as a drive ("C:x" too), so such a path is never relative on
    // Windows.
    return !(style == PathStyle::Windows && path.size() >= 2 && path[1] == ':');
}

} // namespace ozo
