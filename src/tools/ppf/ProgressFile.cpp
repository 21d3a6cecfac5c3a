/*
 * Picks the progress file from the environment, opens it emptied, and filters each update before
 * writing its record at offset 0. A failed open or write leaves m_file empty, after which every
 * update returns at once.
 */
#include "tools/ppf/ProgressFile.h"

#include "platform/os/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ozo::ppf {

ProgressFile::ProgressFile(std::string_view path)
{
    if (Result<os::ExistingFile> file = os::ExistingFile::openEmptied(path))
        m_file.emplace(std::move(*file));
}

ProgressFile ProgressFile::fromEnvironment(std::initializer_list<std::string_view> workFiles)
{
    const char* path = std::getenv(progressFileVariable);
    if (!path || !*path)
        return ProgressFile();
    for (std::string_view file : workFiles)
        if (os::sameFile(path, file))
            return ProgressFile();
    return ProgressFile(path);
}

void ProgressFile::update(std::uint64_t done, std::uint64_t total)
{
    if (!m_file)
        return;
    // done is clamped to total, so a count past the total is written as finished.
    const WorkProgress now{std::min(done, total), total};
    const bool finished = now.done == now.total;
    // When finished, only an exact repeat is skipped: done equal to total bypasses both the
    // percent check here and the 50 ms check below.
    if (m_written && (now == *m_written || (!finished && progressPercent(now) == progressPercent(*m_written))))
        return;
    const auto clock = std::chrono::steady_clock::now();
    if (m_written && !finished && clock - m_writtenAt < interval)
        return;
    const std::string record = progressRecord(now);
    if (!m_file->writeAt(0, record.data(), record.size())) {
        m_file.reset(); // given up: the work goes on
        return;
    }
    m_written = now;
    m_writtenAt = clock;
}

} // namespace ozo::ppf
