/*
 * Carries out the platform's operating-system operations by handing each one to the os layer,
 * keeping the application folder it was built with. To start a command, it fills in start options
 * with the window style, the wait flag, the application folder and, when one is given, the
 * progress-file variable, then wraps the started process in a command handle. Waiting here just
 * blocks on the handle and ignores what the wait should show, so any busy window has to come from
 * a subclass's override.
 */
#include "platform/SystemPlatform.h"

#include "platform/os/CurrentFolder.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"

namespace ozo {

namespace {

// Owns the started os process for as long as the caller keeps the handle, and forwards wait() to
// it.
class SystemCommand final : public CommandHandle {
public:
    explicit SystemCommand(std::unique_ptr<os::Process> process) : m_process(std::move(process)) {}
    int wait() override { return m_process->wait(); }
    os::Process& process() { return *m_process; }

private:
    std::unique_ptr<os::Process> m_process;
};

} // namespace

SystemPlatform::SystemPlatform(std::string applicationFolder) : m_applicationFolder(std::move(applicationFolder))
{
    // Runs once per platform, before any write goes through it, so the behaviour the header
    // describes covers every file this object writes.
    os::failWritesPastTheFileSizeLimit();
}

PathStyle SystemPlatform::pathStyle() const { return nativePathStyle(); }

std::string SystemPlatform::applicationFolder() const { return m_applicationFolder; }

Result<std::unique_ptr<CommandHandle>> SystemPlatform::runCommand(const std::string& commandLine, WindowStyle style,
                                                                  bool willWait, const std::string& progressFile)
{
    os::StartOptions options;
    options.style = style;
    options.waited = willWait;
    options.applicationFolder = m_applicationFolder;
    // An empty name means no progress file, so no variable is added and the command line and
    // environment get nothing extra from this call.
    if (!progressFile.empty())
        options.environment.emplace_back(progressFileVariable, progressFile);
    auto process = os::startCommandLine(commandLine, options);
    // A start failure, such as a program that cannot be found, goes back to the caller unchanged.
    if (!process)
        return process.failure();
    // The process moves into the handle, and the explicit conversion lets the Result hold the base
    // CommandHandle pointer.
    return std::unique_ptr<CommandHandle>(std::make_unique<SystemCommand>(std::move(*process)));
}

// Blocks the calling thread with no busy cursor or window, and the WaitShown argument is never
// read.
int SystemPlatform::waitFor(CommandHandle& command, const WaitShown&) { return command.wait(); }

Result<CommandOutput> SystemPlatform::runForOutput(const std::string& commandLine)
{
    // Only the application folder is set, which is what lets a bare program name be looked up
    // there; the style and wait flag keep their default values.
    os::StartOptions options;
    options.applicationFolder = m_applicationFolder;
    return os::runForOutput(commandLine, options);
}

std::string SystemPlatform::currentFolder() const { return os::currentFolder(); }

bool SystemPlatform::setCurrentDrive(const std::string& path) { return os::setCurrentDrive(path); }

bool SystemPlatform::setCurrentFolder(const std::string& path) { return os::setCurrentFolder(path); }

std::optional<FileFacts> SystemPlatform::fileFacts(const std::string& path) { return os::fileFacts(path); }

std::optional<ChangeStamp> SystemPlatform::changeStamp(const std::string& path) { return os::changeStamp(path); }

// Every temporary file made through this call has a name beginning with this prefix.
Result<std::string> SystemPlatform::createTemporaryFile() { return os::createTemporaryFile("ozo-progress-"); }

bool SystemPlatform::fileExists(const std::string& path) { return os::isFile(path); }

bool SystemPlatform::folderExists(const std::string& path) { return os::isFolder(path); }

std::optional<std::vector<std::string>> SystemPlatform::listFiles(const std::string& folder,
                                                                  const std::string& pattern)
{
    return os::listFiles(folder, pattern);
}

Result<> SystemPlatform::deleteFile(const std::string& path) { return os::deleteFile(path); }

Result<> SystemPlatform::renameFile(const std::string& from, const std::string& to)
{
    return os::renameFile(from, to);
}

bool SystemPlatform::canWriteIn(const std::string& folder) { return os::canCreateFilesIn(folder); }

Result<std::string> SystemPlatform::readFile(const std::string& path) { return os::readWholeFile(path); }

Result<> SystemPlatform::writeFile(const std::string& path, std::string_view bytes)
{
    return os::writeWholeFile(path, bytes);
}

bool SystemPlatform::sameFile(const std::string& a, const std::string& b) { return os::sameFile(a, b); }

// Reads both files on the calling thread with nothing shown, while DesktopPlatform's override
// moves this same call onto a worker thread.
Result<bool> SystemPlatform::sameBytes(const std::string& a, const std::string& b) { return os::sameContent(a, b); }

Result<std::string> SystemPlatform::readFileStart(const std::string& path, std::size_t count)
{
    return os::readFileStart(path, count);
}

bool SystemPlatform::pathExists(const std::string& path) { return os::existsAtAll(path); }

bool SystemPlatform::isReadOnly(const std::string& path) { return os::isReadOnlyFile(path); }

std::optional<std::string> SystemPlatform::desktopOpenerMissing() { return os::desktopOpenerMissing(); }

std::string SystemPlatform::spellingOnDisk(const std::string& path) { return os::resolvePath(path); }

} // namespace ozo
