/*
 * Implements the interpreter's start command by turning its arguments into one command line and
 * starting it. startCommand skips a quoted title, reads the options into a Launch and takes the
 * next word as the target. An existing program file is started with the rest of the text as its
 * arguments, while any other existing file or folder is handed to "explorer.exe". A name that does
 * not exist is first checked with the program look-up, so that a failure is reported before
 * anything starts. launch then switches to the /D folder if one is given, starts the line,
 * switches back, and waits only for /WAIT.
 */
#include "tools/cmd/StartCommand.h"

#include "tools/cmd/CommandText.h"
#include "tools/cmd/Operands.h"
#include "tools/cmd/Output.h"

#include "platform/os/CurrentFolder.h"
#include "platform/os/Files.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/os/posix/ProgramLookup.h"

#include "core/PathStyle.h"

#include <cstring>

#include <unistd.h>

namespace ozo::cmd {

namespace {

// A file that start runs rather than opens: a batch file or Windows program
// by its extension, or an executable binary or script. An executable bit
// alone does not count: on file systems shared with Windows every file has it.
bool isProgramFile(const std::string& path)
{
    // The extension decides on its own, so these files are accepted without being opened or read.
    if (os::namesBatchFile(path) || os::namesWindowsProgram(path))
        return true;
    if (!os::isExecutableFile(path))
        return false;
    auto file = os::ExistingFile::open(path, os::ExistingFile::Access::Read);
    if (!file)
        return false;
    // Reads at most the file's size, so a file shorter than 4 bytes can still pass: a 3-byte file
    // "#!x" gives n = 3 and passes the "#!" test.
    char head[4] = {};
    const std::size_t n = file->size() < sizeof head ? static_cast<std::size_t>(file->size()) : sizeof head;
    if (!file->readAt(0, head, n))
        return false;
    return (n >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) || (n >= 2 && head[0] == '#' && head[1] == '!');
}

struct Launch {
    WindowStyle style = WindowStyle::NormalFocus;
    bool wait = false;
    std::string folder; // working folder of the started program; empty: the current one
};

// Starts a command line, from the launch's folder when it names one.
int launch(const std::string& commandLine, const Launch& how, const std::string& applicationFolder,
           const std::string& failurePrefix)
{
    // Stays empty when no folder is given, which is what skips the switch back after the start.
    std::string previous;
    if (!how.folder.empty()) {
        previous = os::currentFolder();
        const std::string folder = resolvedPath(how.folder);
        // chdir changes the folder of this whole process so that the started program inherits it;
        // it is undone right after the start.
        if (!os::isFolder(folder) || ::chdir(folder.c_str()) != 0) {
            writeErrorLine(pathNotFound);
            return 1;
        }
    }
    os::StartOptions options;
    options.style = how.style;
    options.waited = how.wait;
    options.applicationFolder = applicationFolder;
    auto process = os::startCommandLine(commandLine, options);
    // The folder is restored before the start's outcome is checked, so a failed start also leaves
    // the interpreter in its own folder.
    if (!previous.empty() && ::chdir(previous.c_str()) != 0)
        writeErrorLine("The current folder " + previous + " is gone.");
    if (!process) {
        writeErrorLine(failurePrefix + process.reason());
        return 1;
    }
    // Without /WAIT a started program counts as success at once.
    return how.wait ? (*process)->wait() : 0;
}

} // namespace

int startCommand(std::string_view arguments, const std::string& applicationFolder)
{
    auto words = splitWords(arguments);
    std::size_t index = 0;
    // Only a quoted first word is the title: for start "" "a b.txt", index moves to 1 and "a
    // b.txt" becomes the target.
    if (index < words.size() && words[index].quoted)
        ++index; // the window's title
    Launch how;
    // Options end at the first quoted word, because a quoted word is always the target.
    while (index < words.size() && !words[index].quoted) {
        const std::string option = asciiLower(words[index].text);
        if (option == "/min") {
            how.style = WindowStyle::MinimizedFocus;
        } else if (option == "/max" || option == "/normal") {
            how.style = WindowStyle::NormalFocus;
        } else if (option == "/b") {
            how.style = WindowStyle::Hidden;
        } else if (option == "/wait") {
            how.wait = true;
        } else if (option == "/d") {
            // /D takes the next word as its folder; a /D at the end of the line is a syntax error.
            if (++index >= words.size()) {
                writeErrorLine(syntaxError);
                return 1;
            }
            how.folder = words[index].text;
        } else if (option == "/i" || option == "/low" || option == "/high" || option == "/realtime"
                   || option == "/abovenormal" || option == "/belownormal" || option == "/separate"
                   || option == "/shared") {
            // priorities and environments of Windows: nothing to do here
        } else {
            // The first unquoted word that is not an option is the target.
            break;
        }
        ++index;
    }
    if (index >= words.size()) {
        writeErrorLine(index > 0 && words[0].quoted
                           ? "start: nothing to start after the window title " + std::string(arguments.substr(
                                 words[0].begin, words[0].end - words[0].begin))
                                 + " (a first argument in double quotes is the title: write start \"\" \"<path>\")."
                           : std::string("start: name a file, folder or program to start."));
        return 1;
    }
    const Word& target = words[index];
    // The arguments stay exactly as written after the target, leading space included, and are
    // appended after it.
    const std::string rest(arguments.substr(target.end));
    const std::string host = hostPath(target.text);
    // The target is wrapped in double quotes below, so a quote inside the name would break that
    // quoting.
    if (host.find('"') != std::string::npos) {
        writeErrorLine(badFileName);
        return 1;
    }
    const std::string resolved = os::resolvePath(host);

    if (os::isFolder(resolved) || os::isFile(resolved)) {
        const std::string path = absolutePath(resolved);
        if (os::isFile(path) && isProgramFile(path))
            return launch("\"" + path + "\"" + rest, how, applicationFolder, "Cannot start " + path + ": ");
        // Anything else opens with the desktop's opener, as explorer.exe would.
        return launch("explorer.exe " + path, how, applicationFolder, "Cannot open " + path + ": ");
    }
    os::LookupContext context;
    context.applicationFolder = applicationFolder;
    const std::string commandLine = "\"" + host + "\"" + rest;
    // Planning only checks the look-up; the line is started by launch, and a missing file gets the
    // Windows wording.
    if (auto plan = os::planCommandLine(commandLine, context); !plan) {
        if (plan.code() == std::errc::no_such_file_or_directory)
            writeErrorLine("The system cannot find the file " + target.text + ".");
        else
            writeErrorLine("Cannot start " + target.text + ": " + plan.reason());
        return 1;
    }
    return launch(commandLine, how, applicationFolder, "Cannot start " + target.text + ": ");
}

} // namespace ozo::cmd
