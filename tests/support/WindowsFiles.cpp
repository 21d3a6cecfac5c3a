/*
 * Windows-only test helpers: the running test program's folder, the temporary folder, uniquely
 * named scratch folders that are removed with retries, and the probe's report. The report is read
 * as "key=value" lines once its file has appeared and is not empty.
 */
#ifdef _WIN32
#include "support/WindowsFiles.h"

#include <windows.h>

#include <random>
#include <stdexcept>

namespace ozo::testing {

std::string testProgramFolder()
{
    std::string path(MAX_PATH, '\0');
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // The call returns the number of characters copied, so resize drops the padding;
    // "C:\t\run.exe" then gives "C:\t".
    path.resize(n);
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string temporaryFolder()
{
    char buffer[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    std::string folder(buffer, n);
    // Trailing backslashes are trimmed, but a drive root such as "C:\" (3 characters) keeps its
    // own.
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

ScratchFolder::ScratchFolder(const std::string& parent, const std::string& prefix)
{
    std::random_device random;
    // Up to 100 random numbers below 1000000 are tried; CreateDirectoryA fails on a name that
    // already exists, so a success means the folder is new.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = pathIn(parent, prefix + std::to_string(random() % 1000000));
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder in " + parent + " (error "
                             + std::to_string(GetLastError()) + ")");
}

ScratchFolder::~ScratchFolder()
{
    // A program that has just ended may still hold its working folder in
    // here for a moment; its removal is then pending and the folders above it
    // are not empty yet.
    for (int attempt = 0; attempt < 100 && pathExists(m_path); ++attempt) {
        if (attempt > 0)
            Sleep(20);
        removeTree(m_path);
    }
}

std::optional<std::map<std::string, std::string>> probeReport(const std::string& probePath)
{
    const std::string path = probePath + ".txt";
    if (!waitForFile(path, std::chrono::seconds(30)))
        return std::nullopt;
    auto text = readFile(path);
    if (!text)
        return std::nullopt;
    std::map<std::string, std::string> report;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find("\r\n", start);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(start, end - start);
        std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            report[line.substr(0, equals)] = line.substr(equals + 1);
        // Lines end in CRLF, so the next begins two characters on. Lines without '=' are ignored,
        // and a repeated key keeps its last value.
        start = end + 2;
    }
    return report;
}

} // namespace ozo::testing
#endif
