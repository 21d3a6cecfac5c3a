#pragma once
// Everything the windows' handlers need of the operating system and of the
// desktop, behind one interface: the desktop program implements it on the
// real system, the tests with a fake that records what the handlers do.
#include "core/ChangeStamp.h"
#include "core/CommandOutput.h"
#include "core/FileFacts.h"
#include "core/PathStyle.h"
#include "core/Result.h"
#include "core/WorkProgress.h"
#include "core/WindowStyle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo {

// A started command.
class CommandHandle {
public:
    virtual ~CommandHandle() = default;
    // Blocks until the command has ended and gives its exit status.
    virtual int wait() = 0;
};

// What a file-open dialog offers: the description of its filter and the
// patterns of the files it lists ("Maps (*.map)" and "*.MAP").
struct FileDialogRequest {
    std::string description;
    std::vector<std::string> patterns;
};

// What the program is waiting for, as the busy window shows it once a wait
// has lasted half a second.
struct WaitShown {
    // What is being done, in the player's words ("Applying mod.ppf to
    // bloodgulch.map"); empty: only the busy cursor shows.
    std::string doing;
    // How far the work has come, measured from the work itself (a tool's
    // progress file, the files a copy has finished); asked on the window's
    // thread a few times a second. Empty, or nothing returned: not known.
    std::function<std::optional<WorkProgress>()> progress;
    // The progress counts whole things (files copied), shown as "3 of 17
    // done"; otherwise it is a share of the work, shown in percent.
    bool counts = false;
};

// The filter as the dialog shows it: the description, followed by its
// patterns in brackets unless it names them itself ("Maps (*.map)",
// "HMT (halomaptools*.exe)").
std::string dialogFilterText(const FileDialogRequest& request);

class Platform {
public:
    virtual ~Platform() = default;

    virtual PathStyle pathStyle() const = 0;
    // The folder that holds the program, without a trailing separator.
    virtual std::string applicationFolder() const = 0;

    // Starts a command line with a window style and returns at once; a
    // failure when its program cannot be found or started. willWait tells
    // that the caller will wait for it (it then runs without a terminal window).
    // A progress file, when given, is named to the command (and to the
    // programs it starts) by the environment variable of core/WorkProgress.h;
    // the command line itself is the same either way.
    virtual Result<std::unique_ptr<CommandHandle>> runCommand(const std::string& commandLine, WindowStyle style,
                                                              bool willWait = false,
                                                              const std::string& progressFile = std::string()) = 0;
    // Waits for a started command while the program shows that it is busy,
    // keeps painting and takes no other input; gives the exit status. A wait
    // that lasts longer than half a second shows what is being done and how
    // far it has come, as `shown` tells.
    virtual int waitFor(CommandHandle& command, const WaitShown& shown = WaitShown()) = 0;
    // Runs a command line without a window, with the null device as its
    // input, waits for it without holding anything up and gives its exit
    // status and what it wrote (each output up to 1 MiB; the rest is read
    // and dropped); a failure when it cannot start. A bare program name is
    // looked up in the application folder first; the current folder is not
    // changed. Safe to call from any thread.
    virtual Result<CommandOutput> runForOutput(const std::string& commandLine) = 0;

    virtual std::string currentFolder() const = 0;
    // Makes the drive named by the path's first character current (nothing to
    // do where there are no drives).
    virtual bool setCurrentDrive(const std::string& path) = 0;
    // Makes the folder current on its own drive without changing the current drive.
    virtual bool setCurrentFolder(const std::string& path) = 0;

    virtual std::optional<FileFacts> fileFacts(const std::string& path) = 0;
    // The stamp of a regular file's last change; nothing when there is none.
    virtual std::optional<ChangeStamp> changeStamp(const std::string& path) = 0;
    // Creates an empty file of a new name in the system's folder for
    // temporary files and gives its path (a tool's progress file); the
    // caller removes it.
    virtual Result<std::string> createTemporaryFile() = 0;
    virtual bool fileExists(const std::string& path) = 0;
    virtual bool folderExists(const std::string& path) = 0;
    // The names (not paths) of the files in a folder that match a wildcard
    // pattern such as "*.vbs", without regard to case, sorted without regard
    // to case; nothing when the folder cannot be read.
    virtual std::optional<std::vector<std::string>> listFiles(const std::string& folder,
                                                              const std::string& pattern) = 0;
    virtual Result<> deleteFile(const std::string& path) = 0;
    // Gives a file another name, keeping its content and times; a failure
    // when the new name is taken or the rename fails.
    virtual Result<> renameFile(const std::string& from, const std::string& to) = 0;
    virtual Result<std::string> readFile(const std::string& path) = 0;
    // Writes a file whole or not at all: a failure leaves the old file.
    virtual Result<> writeFile(const std::string& path, std::string_view bytes) = 0;
    // Whether new files can be created in the folder.
    virtual bool canWriteIn(const std::string& folder) = 0;
    // Two paths that name the same existing file (names compare without regard to case).
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;
    // Whether the file is marked read-only (Windows: its read-only
    // attribute; POSIX: no write bit in its mode, whoever runs the program);
    // false for a file that does not exist.
    virtual bool isReadOnly(const std::string& path) = 0;
    // Why files and folders cannot be opened with the desktop's own programs
    // (no desktop opener installed), or nothing when they can.
    virtual std::optional<std::string> desktopOpenerMissing() = 0;
    // The path as the file or folder is spelled on disk: where the exact
    // spelling does not exist, its names matched without regard to case (as
    // every file access of the program matches them). A path handed to
    // another program goes through it, so that the program finds what is there.
    virtual std::string spellingOnDisk(const std::string& path) = 0;

    // A modal message box: caption "OZO", the text, one OK button, no icon.
    virtual void showMessage(const std::string& text) = 0;
    // A modal question with Yes and No, caption "OZO"; true for Yes.
    virtual bool askYesNo(const std::string& text) = 0;
    // The modal file-open dialog: the full path of the chosen file; nothing
    // when the user cancels.
    virtual std::optional<std::string> openFileDialog(const FileDialogRequest& request) = 0;
    // Ends the program at once: every window closes and no further handler runs.
    virtual void endProgram() = 0;

    // --- Helpers built on the operations above ---

    // "<application folder><sep><name>"
    std::string applicationFile(std::string_view name) const;

    // First the application folder's drive, then the folder becomes current.
    bool enterApplicationFolder();
    // The application folder becomes current on its own drive; the current
    // drive stays.
    bool returnToApplicationFolder();

    // The maps folder; when the application folder is not a folder "ozo" in
    // the game folder, shows the message and ends the program, and gives nothing.
    std::optional<std::string> mapsFolderOrEnd();

    // The recorded value of a settings file (its text less a trailing line
    // break); a failure when it cannot be read.
    Result<std::string> readSettingFile(std::string_view fileName);
    // Writes the value and CR LF, whole or not at all.
    Result<> writeSettingFile(std::string_view fileName, std::string_view value);

    // --- What files hold ---

    // Whether two regular files hold the same bytes: read in large blocks,
    // stopping at the first difference. The desktop program reads them off
    // the window's thread while it shows that it is busy, keeps painting and
    // takes no other input, as while it waits for a command. A failure names
    // the file that could not be read and why.
    virtual Result<bool> sameBytes(const std::string& a, const std::string& b) = 0;
    // The first `count` bytes of a regular file (the whole file when it is shorter).
    virtual Result<std::string> readFileStart(const std::string& path, std::size_t count) = 0;
    // Whether anything at all lies at the path: a file, a folder, or another
    // kind of entry such as a named pipe or a device (fileExists is true for
    // regular files only).
    virtual bool pathExists(const std::string& path) = 0;
};

} // namespace ozo
