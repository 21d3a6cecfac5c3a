/*
 * Turns operands written for Windows into paths of this system, and splits, joins and expands them
 * for the built-in commands. hostPath comes first. resolvedPath and the wildcard expansion build
 * on it and leave case-blind resolution and listing to os.
 */
#include "tools/cmd/Operands.h"

#include "platform/os/CurrentFolder.h"
#include "platform/os/FileSystem.h"

#include "core/PathStyle.h"

namespace ozo::cmd {

std::string hostPath(std::string_view operand)
{
    std::string path(operand);
    // Text without a backslash is kept as it is. So is a name that exists with its backslashes,
    // since a POSIX file name may hold them. Otherwise maps\a.map becomes maps/a.map.
    if (path.find('\\') == std::string::npos || os::existsExactly(path))
        return path;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string resolvedPath(std::string_view operand)
{
    return os::resolvePath(hostPath(operand));
}

std::string absolutePath(std::string_view path)
{
    // Only a leading "/" makes a path absolute. Any other path is joined to the current folder.
    if (!path.empty() && path.front() == '/')
        return std::string(path);
    return joinPath(PathStyle::Posix, os::currentFolder(), path);
}

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool endsWithSeparator(std::string_view operand)
{
    // Either separator, as the operand is written for Windows.
    return !operand.empty() && isSeparator(PathStyle::Windows, operand.back());
}

std::string folderOf(std::string_view path)
{
    // For example, a/b/c gives a/b, /x gives /, and a bare x gives ".".
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string nameOf(std::string_view path)
{
    return std::string(lastComponent(PathStyle::Posix, path));
}

std::optional<std::vector<std::string>> wildcardMatches(std::string_view hostOperand)
{
    std::string folder = folderOf(hostOperand);
    std::string pattern = nameOf(hostOperand);
    // The listing uses the folder as written. Only the returned paths use its resolved form.
    auto names = os::listFiles(folder, pattern);
    if (!names)
        return std::nullopt;
    const std::string resolvedFolder = os::resolvePath(folder);
    std::vector<std::string> paths;
    paths.reserve(names->size());
    for (const auto& name : *names)
        paths.push_back(joinHost(hostOperand.find('/') == std::string_view::npos ? std::string() : resolvedFolder, name));
    return paths;
}

std::string joinHost(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    return joinPath(PathStyle::Posix, folder, name);
}

} // namespace ozo::cmd
