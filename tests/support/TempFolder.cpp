#include "support/TempFolder.h"

#include "support/TestFiles.h"

#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ozo::testing {

TempFolder::TempFolder()
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("ozo-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            m_path = fs::canonical(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string TempFolder::write(const std::string& relative, const std::string& bytes) const
{
    return writeFile((m_path / relative).string(), bytes);
}

std::string TempFolder::script(const std::string& relative, const std::string& body) const
{
    std::string p = write(relative, "#!/bin/sh\n" + body);
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, fs::perm_options::replace);
    return p;
}

std::string TempFolder::read(const std::string& relative) const
{
    return readFile((m_path / relative).string()).value_or("");
}

} // namespace ozo::testing
