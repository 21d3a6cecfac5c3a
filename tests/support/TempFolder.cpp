/*
 * Creates a folder with a unique name under the system temporary folder and removes it, with
 * everything in it, on destruction; write, script and read work on paths relative to it.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ozo::testing {

TempFolder::TempFolder()
{
    std::random_device rd;
    // Random names are tried up to 100 times; create_directory fails on a name that is already
    // taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("ozo-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            // Canonical, so the stored path has no symbolic links or relative parts.
            m_path = fs::canonical(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Errors are ignored so that the destructor never throws.
    fs::remove_all(m_path, ec);
}

std::string TempFolder::write(const std::string& relative, const std::string& bytes) const
{
    fs::path p = m_path / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    return p.string();
}

std::string TempFolder::script(const std::string& relative, const std::string& body) const
{
    std::string p = write(relative, "#!/bin/sh\n" + body);
    // Replaces the permissions with read, write and execute for the owner plus read and execute
    // for the group.
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, fs::perm_options::replace);
    return p;
}

std::string TempFolder::read(const std::string& relative) const
{
    std::ifstream in(m_path / relative, std::ios::binary);
    // A missing file gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace ozo::testing
