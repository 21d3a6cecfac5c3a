#pragma once
// The operating-system half of the platform on the real system: processes,
// folders and files through the Qt-free operating-system layer. The desktop
// program adds the dialogs on top.
#include "platform/Platform.h"

namespace ozo {

class SystemPlatform : public Platform {
public:
    // From then on a write past the process's file-size limit (ulimit -f)
    // fails with its reason, as in the tools, instead of ending the program
    // without a word and leaving the file it was writing.
    explicit SystemPlatform(std::string applicationFolder);

    PathStyle pathStyle() const override;
    std::string applicationFolder() const override;

    Result<std::unique_ptr<CommandHandle>> runCommand(const std::string& commandLine, WindowStyle style,
                                                      bool willWait = false,
                                                      const std::string& progressFile = std::string()) override;
    int waitFor(CommandHandle& command, const WaitShown& shown = WaitShown()) override;
    Result<CommandOutput> runForOutput(const std::string& commandLine) override;

    std::string currentFolder() const override;
    bool setCurrentDrive(const std::string& path) override;
    bool setCurrentFolder(const std::string& path) override;

    std::optional<FileFacts> fileFacts(const std::string& path) override;
    std::optional<ChangeStamp> changeStamp(const std::string& path) override;
    Result<std::string> createTemporaryFile() override;
    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    std::optional<std::vector<std::string>> listFiles(const std::string& folder,
                                                      const std::string& pattern) override;
    Result<> deleteFile(const std::string& path) override;
    Result<std::string> readFile(const std::string& path) override;
    Result<> writeFile(const std::string& path, std::string_view bytes) override;
    bool canWriteIn(const std::string& folder) override;
    Result<> renameFile(const std::string& from, const std::string& to) override;
    bool sameFile(const std::string& a, const std::string& b) override;
    Result<bool> sameBytes(const std::string& a, const std::string& b) override;
    Result<std::string> readFileStart(const std::string& path, std::size_t count) override;
    bool pathExists(const std::string& path) override;
    bool isReadOnly(const std::string& path) override;
    std::optional<std::string> desktopOpenerMissing() override;
    std::string spellingOnDisk(const std::string& path) override;

private:
    std::string m_applicationFolder;
};

} // namespace ozo
