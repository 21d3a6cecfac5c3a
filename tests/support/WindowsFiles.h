#pragma once
// What only the tests on Windows (or under Wine) need beside TestFiles.h: the
// folder of the running test program, beside which the build puts the
// programs and companions that the tests copy (see ozo_copy_beside in
// tests/CMakeLists.txt); scratch folders under Windows' own temporary folder,
// named by 8-bit paths in the ANSI code page; and the report of the probe,
// the stand-in program that records how it was started. They live apart
// because they have no POSIX counterpart: POSIX tests find their programs by
// the paths the build gives them and use TempFolder.
#ifdef _WIN32
#include "support/TestFiles.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ozo::testing {

// The folder of this test program.
std::string testProgramFolder();

// The Windows temporary folder (GetTempPath), without a trailing backslash.
std::string temporaryFolder();

// A fresh folder "<parent>\<prefix><number>" (with a blank on purpose,
// unless another prefix is given), removed with its content at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent, const std::string& prefix = "ozo win ");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(std::string_view name) const { return pathIn(m_path, std::string(name)); }

private:
    std::string m_path;
};

// What the probe at that path recorded about its start (module, cwd, line,
// args, show), once its report has appeared (within 30 seconds).
std::optional<std::map<std::string, std::string>> probeReport(const std::string& probePath);

} // namespace ozo::testing
#endif
