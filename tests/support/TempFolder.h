#pragma once
// A temporary folder for a test, removed with everything in it afterwards.
// Its files are named by std::filesystem paths, not by the 8-bit paths of
// TestFiles.h: on Windows that reaches names longer than MAX_PATH, which the
// tests of long file names write here and the A functions cannot open.
#include <filesystem>
#include <string>

namespace ozo::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    // Writes a file (creating its folders) and returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    // Writes an executable shell script and returns its path.
    std::string script(const std::string& relative, const std::string& body) const;
    std::string read(const std::string& relative) const;

private:
    std::filesystem::path m_path;
};

} // namespace ozo::testing
