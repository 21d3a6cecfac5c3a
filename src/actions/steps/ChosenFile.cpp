/*
 * Turns the text of a box into the file it names and checks that file before a step uses it.
 * typedFile comes first, so that the checks and the step see the same path.
 */
#include "actions/steps/ChosenFile.h"

#include "core/InputChecks.h"
#include "core/Quoting.h"

namespace ozo::steps {

std::string typedFile(Platform& platform, const std::string& typed)
{
    const std::string text = withoutSurroundingQuotes(typed);
    // Absolute paths and placeholders come back as stripped. A relative path such as "maps\x.map"
    // is instead joined to the application folder.
    if (!isRelativePath(platform.pathStyle(), text) || isPlaceholder(text))
        return text;
    return joinPath(platform.pathStyle(), platform.applicationFolder(), text);
}

std::optional<std::string> chosenFileProblem(Platform& platform, const std::string& text, const std::string& what)
{
    if (text.empty() || isPlaceholder(text))
        return "Please choose " + what + " first.";
    if (auto problem = commandNameProblem(text))
        return problem;
    // A path that exists but is not a regular file, such as a folder, gets its own message.
    if (!platform.fileExists(text))
        return platform.pathExists(text) ? notARegularFileMessage(text) : "Can't find the file \"" + text + "\".";
    return std::nullopt;
}

std::string notARegularFileMessage(const std::string& path)
{
    return "Can't use \"" + path + "\": it is not a regular file.";
}

bool requireMapAndFile(Platform& platform, const std::string& name, const std::string& chooseMapMessage,
                       const std::string& file, const std::string& what)
{
    if (name.empty()) {
        platform.showMessage(chooseMapMessage);
        return false;
    }
    if (auto problem = chosenFileProblem(platform, file, what)) {
        platform.showMessage(*problem);
        return false;
    }
    return true;
}

} // namespace ozo::steps
