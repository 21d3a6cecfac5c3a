/*
 * Checks names before they reach a command line or a file: commandNameProblem for chosen paths,
 * and plainFileNameProblem for typed file names, with isDeviceName as its last test.
 */
#include "core/InputChecks.h"

#include "core/PathStyle.h"
#include "core/Quoting.h"

namespace ozo {

bool isPlaceholder(std::string_view text)
{
    return text == chooseMapPlaceholder || text == choosePpfPlaceholder;
}

namespace {

bool isDeviceName(std::string_view name)
{
    // The base is what comes before the first dot, lowered, less trailing blanks: "COM3.txt" gives
    // "com3" and "nul .map" gives "nul", both refused; "com0" and "console" pass.
    std::string base = asciiLower(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    if (base == "con" || base == "prn" || base == "aux" || base == "nul")
        return true;
    if (base.size() == 4 && (base.rfind("com", 0) == 0 || base.rfind("lpt", 0) == 0))
        return base[3] >= '1' && base[3] <= '9';
    return false;
}

} // namespace

std::optional<std::string> commandNameProblem(std::string_view name)
{
    if (holdsUnquotableCharacter(name))
        return unquotableTextMessage(name);
    // copy reads a pattern in the file name only; a folder is taken as written.
    const std::size_t separator = name.find_last_of("\\/");
    const std::string_view fileName = separator == std::string_view::npos ? name : name.substr(separator + 1);
    if (fileName.find_first_of("?*") != std::string_view::npos)
        return "\"" + std::string(name)
            + "\" cannot be used: ? and * in a file name would be taken as wildcards, and other files copied "
              "too. Rename the file and choose it again.";
    return std::nullopt;
}

std::optional<std::string> plainFileNameProblem(std::string_view name)
{
    // The order fixes which problem is named first, and the empty test coming first keeps
    // name.back() below on a real character. The length counts bytes, and bytes of 128 and up pass
    // the control test.
    if (name.empty())
        return "The name is empty.";
    if (name.size() > 200)
        return "The name is longer than 200 characters.";
    if (name.find("..") != std::string_view::npos)
        return "The name must not hold \"..\".";
    for (char c : name) {
        if (std::string_view("\\/:*?\"<>|%").find(c) != std::string_view::npos)
            return std::string("The name must not hold the character ") + c + ".";
        if (static_cast<unsigned char>(c) < 32)
            return "The name must not hold control characters.";
    }
    if (name.back() == '.' || name.back() == ' ')
        return "The name must not end in a dot or a blank.";
    if (isDeviceName(name))
        return "The name is reserved by Windows for a device.";
    return std::nullopt;
}

} // namespace ozo
