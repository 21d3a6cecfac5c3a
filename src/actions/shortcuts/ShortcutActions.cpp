/*
 * Carries out the shortcut settings windows and the tool buttons through the Platform interface
 * alone, which does every file read and write, command start and message. Loading gives the window
 * a map from box names to text, which the window then puts in the boxes. storeRow turns the
 * offsets row's choice into its folder before writing. startRecordedTool starts the path that a
 * settings file records. pressHalo checks and enters the application folder, runs the game's
 * command and calls the window back.
 */
#include "actions/shortcuts/ShortcutActions.h"

#include "actions/steps/CouldNotStart.h"
#include "actions/steps/Requirements.h"
#include "core/CommandLines.h"
#include "core/PathStyle.h"

namespace ozo::shortcuts {

namespace {

// The message when a "Set" cannot write its settings file: the file and why.
std::string cannotWriteMessage(const std::string& path, const std::string& reason)
{
    return "Can't write the file \"" + path + "\" (" + reason + "). The shortcut was not set.";
}

} // namespace

std::map<std::string, std::string, std::less<>> loadSettingsRows(Platform& platform,
                                                                  const SettingsWindowLayout& window)
{
    std::map<std::string, std::string, std::less<>> texts;
    bool anyMissing = false;
    for (const SettingsRow& row : window.rows) {
        if (auto text = platform.readSettingFile(row.settingFile))
            texts.emplace(std::string(row.box), std::move(*text));
        else
            anyMissing = true;
    }
    // The message is shown once after the loop, however many files are missing, and the rows that
    // could be read are still returned.
    if (anyMissing)
        platform.showMessage(missingSettingsMessage);
    return texts;
}

std::optional<std::string> offsetsFolderFromChoice(PathStyle style, std::string_view chosen)
{
    constexpr std::string_view page = "a10.retail.html";
    // Lowering ASCII letters keeps the length, so an index found in lower is the same index in
    // chosen, and the folder comes back in the text's own case.
    const std::string lower = asciiLower(chosen);
    // The search starts at 1, so lower[at - 1] always exists. A match with no separator before it,
    // as in "xa10.retail.html", is skipped and the next one is tried. Example with backslash
    // separators: "C:\Halo\A10.Retail.html" matches at 8, after the backslash at 7, and gives
    // "C:\Halo\".
    for (std::size_t at = lower.find(page, 1); at != std::string::npos; at = lower.find(page, at + 1)) {
        if (isSeparator(style, lower[at - 1]))
            return std::string(chosen.substr(0, at));
    }
    return std::nullopt;
}

std::string storeRow(Platform& platform, const SettingsRow& row, const std::string& boxText)
{
    std::string value = boxText;
    if (row.kind == RowKind::OffsetsFolder) {
        auto folder = offsetsFolderFromChoice(platform.pathStyle(), boxText);
        if (!folder) {
            platform.showMessage(browseOffsetsMessage);
            // When no folder can be found, nothing is written and the box keeps the player's text.
            return boxText;
        }
        value = *folder;
    }
    if (auto written = platform.writeSettingFile(row.settingFile, value); !written) {
        // The message names the file by the path that platform.applicationFile gives for it.
        platform.showMessage(cannotWriteMessage(platform.applicationFile(row.settingFile), written.reason()));
        return boxText;
    }
    if (row.kind == RowKind::HaloCe)
        platform.showMessage(restartMessage);
    return value;
}

bool startRecordedTool(Platform& platform, std::string_view settingFile, const std::string& failureMessage,
                       bool resetFolder)
{
    auto path = platform.readSettingFile(settingFile);
    bool started = false;
    if (!path || path->empty()) {
        platform.showMessage(failureMessage);
    } else if (auto command = platform.runCommand(*path, WindowStyle::NormalFocus); !command) {
        platform.showMessage(
            steps::couldNotStartMessage(failureMessage, steps::recordedProgramOf(*path), command.failure()));
    } else {
        started = true;
    }
    // This runs outside the if chain, so the folder is restored after a failure too.
    if (resetFolder)
        platform.returnToApplicationFolder();
    return started;
}

bool pressHalo(Platform& platform, const std::function<void()>& untickPlayFrame)
{
    if (!steps::requireCommandFolder(platform, platform.applicationFolder())) {
        // An empty std::function is skipped rather than called, both here and on the shared exit
        // below, which both outcomes reach once the folder check has passed.
        if (untickPlayFrame)
            untickPlayFrame();
        return false;
    }
    bool started = false;
    if (!platform.enterApplicationFolder()) {
        platform.showMessage(haloBatMessage);
    } else {
        const std::string commandLine = haloCommand(platform.pathStyle(), platform.applicationFolder());
        auto command = platform.runCommand(commandLine, WindowStyle::MinimizedFocus);
        if (command)
            started = true;
        else
            platform.showMessage(
                steps::couldNotStartMessage(haloBatMessage, steps::programOf(commandLine), command.failure()));
    }
    if (untickPlayFrame)
        untickPlayFrame();
    return started;
}

} // namespace ozo::shortcuts
