/*
 * Carries out the shortcut settings and the tool buttons: it loads a settings window's boxes from
 * their files, stores one row back, and starts a tool whose path a settings file records. The
 * button table ties each tool button of Form1 and CE to its settings file, its failure message and
 * whether the current folder is reset afterwards. pressToolButton looks a button up there and
 * hands its entry to startRecordedTool, while pressHalo runs the game command from the application
 * folder.
 */
#include "gui/shortcuts/ShortcutActions.h"

#include "core/CommandLines.h"
#include "core/PathStyle.h"

#include <array>
#include <stdexcept>

namespace ozo::shortcuts {

namespace {

const SettingsRow* rowOfBox(const SettingsWindowLayout& window, std::string_view box)
{
    for (const auto& row : window.rows)
        if (row.box == box)
            return &row;
    return nullptr;
}

// A press uses only an entry's settings file, failure message and folder flag. Sentinel.ini is
// shared by the Form1 and CE Sentinel entries.
constexpr std::array<ToolButtonInfo, 14> buttonTable{{
    {ToolButton::HMT, "Form1", "Command12", "HMT", "HMT.ini", setShortcutMessage, false},
    {ToolButton::SparkEdit, "Form1", "Command8", "SparkEdit", "SparkEdit.ini", setShortcutMessage, false},
    {ToolButton::HHT, "Form1", "Command13", "HHT", "HHT.ini", setShortcutMessage, false},
    {ToolButton::HMMM, "Form1", "Command15", "HMMM", "Hmmm.ini", setShortcutMessage, false},
    {ToolButton::HexEditor, "Form1", "Command11", "HexEditor", "Hex.ini", hexEditorMessage, true},
    {ToolButton::Prog1, "Form1", "ButtonPlus3", "Prog1", "Prog1.ini", setShortcutMessage, true},
    {ToolButton::Prog2, "Form1", "ButtonPlus2", "Prog2", "Prog2.ini", setShortcutMessage, true},
    {ToolButton::Sentinel, "Form1", "ButtonPlus1", "Sentinel", "Sentinel.ini", setShortcutMessage, true},
    {ToolButton::Max3D, "CE", "Command13", "3D Max", "3DMax.ini", setShortcutMessage, false},
    {ToolButton::TerraEdit, "CE", "ButtonPlus5", "TerraEdit", "Terraedit.ini", setShortcutMessage, false},
    {ToolButton::CEProg1, "CE", "ButtonPlus3", "Prog1", "Prog3.ini", setShortcutMessage, true},
    {ToolButton::CEProg2, "CE", "ButtonPlus2", "Prog2", "Prog4.ini", setShortcutMessage, true},
    {ToolButton::CESentinel, "CE", "ButtonPlus1", "Sentinel", "Sentinel.ini", setShortcutMessage, true},
    {ToolButton::CESpy, "CE", "ButtonPlus4", "CE Spy", "CEspy.ini", setShortcutMessage, true},
}};

} // namespace

std::string cannotWriteMessage(const std::string& path)
{
    return "Can't write the file \"" + path + "\". The shortcut was not set.";
}

// std::less<> lets callers look boxes up by string_view. Each readable file lands under its box
// name, unreadable ones are left out, and one message covers all of them. A load-order name
// without a row is skipped silently.
std::map<std::string, std::string, std::less<>> loadSettingsRows(Platform& platform,
                                                                  const SettingsWindowLayout& window)
{
    std::map<std::string, std::string, std::less<>> texts;
    bool anyMissing = false;
    for (std::string_view box : window.loadOrder) {
        const SettingsRow* row = rowOfBox(window, box);
        if (!row)
            continue;
        if (auto text = platform.readSettingFile(row->readFile))
            texts.emplace(std::string(box), std::move(*text));
        else
            anyMissing = true;
    }
    if (anyMissing)
        platform.showMessage(missingSettingsMessage);
    return texts;
}

// Cuts a chosen a10.retail.html path down to its folder, keeping the trailing separator. With / as
// separator, "/games/maps/A10.Retail.html" is searched in lower case, the page name is found at 12
// with lower[11] a separator, and "/games/maps/" comes back. A bare "a10.retail.html" yields
// nothing.
std::optional<std::string> offsetsFolderFromChoice(PathStyle style, std::string_view chosen)
{
    constexpr std::string_view page = "a10.retail.html";
    const std::string lower = asciiLower(chosen);
    // Starting the search at index 1 keeps at - 1 in range. A match without a separator before it,
    // such as "xa10.retail.html", is passed over and the search goes on.
    for (std::size_t at = lower.find(page, 1); at != std::string::npos; at = lower.find(page, at + 1)) {
        if (isSeparator(style, lower[at - 1]))
            return std::string(chosen.substr(0, at));
    }
    return std::nullopt;
}

// Returns the text the box should show. On success that is the stored value, which for the offsets
// row is the folder rather than the file. If the choice holds no a10.retail.html, or the write
// fails, nothing is stored and the box text comes back unchanged.
std::string storeRow(Platform& platform, const SettingsRow& row, const std::string& boxText)
{
    std::string value = boxText;
    if (row.kind == RowKind::OffsetsFolder) {
        auto folder = offsetsFolderFromChoice(platform.pathStyle(), boxText);
        if (!folder) {
            platform.showMessage(browseOffsetsMessage);
            return boxText;
        }
        value = *folder;
    }
    if (!platform.writeSettingFile(row.writtenFile, value)) {
        platform.showMessage(cannotWriteMessage(platform.applicationFile(row.writtenFile)));
        return boxText;
    }
    // The restart notice follows only a successful write of the Halo CE row.
    if (row.kind == RowKind::HaloCe)
        platform.showMessage(restartMessage);
    return value;
}

bool startRecordedTool(Platform& platform, std::string_view settingFile, const std::string& failureMessage,
                       bool resetFolder)
{
    auto path = platform.readSettingFile(settingFile);
    // A missing, unreadable or empty setting counts as a failed start. The folder reset below
    // happens either way.
    const bool started = path && !path->empty() && platform.runCommand(*path, WindowStyle::NormalFocus).ok();
    if (!started)
        platform.showMessage(failureMessage);
    if (resetFolder)
        platform.returnToApplicationFolder();
    return started;
}

std::span<const ToolButtonInfo> toolButtons() { return buttonTable; }

const ToolButtonInfo& toolButtonInfo(ToolButton button)
{
    for (const auto& info : buttonTable)
        if (info.button == button)
            return info;
    // A button absent from the table is reported by exception.
    throw std::invalid_argument("unknown tool button");
}

bool pressToolButton(Platform& platform, ToolButton button)
{
    const ToolButtonInfo& info = toolButtonInfo(button);
    return startRecordedTool(platform, info.settingFile, std::string(info.failureMessage), info.resetFolder);
}

bool pressHalo(Platform& platform, const std::function<void()>& untickPlayFrame)
{
    // The drive and folder are set before the command. If entering the folder fails, the command
    // is not run.
    const bool started = platform.enterApplicationFolder()
        && platform.runCommand(haloCommand(platform.pathStyle(), platform.applicationFolder()),
                               WindowStyle::MinimizedFocus)
               .ok();
    if (!started)
        platform.showMessage(haloBatMessage);
    // The callback, when one is given, runs whatever the outcome.
    if (untickPlayFrame)
        untickPlayFrame();
    return started;
}

} // namespace ozo::shortcuts
