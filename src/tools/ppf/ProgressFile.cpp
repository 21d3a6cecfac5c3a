#include "tools/ppf/ProgressFile.h"

#include "platform/os/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ozo::ppf {

ProgressFile::ProgressFile(std::string_view path)
{
    Result<os::ExistingFile> file = os::ExistingFile::openOrCreate(path);
    if (!file)
        return;
    // What an earlier run left must not show as this one's progress: it is
    // blanked (blanks are no record), and anything longer cut to a record's
    // length. The file is not cut to nothing: on ext4 a file cut to nothing
    // is written to the disk as it is closed, and opening it again waits
    // for that write (milliseconds, where the rest costs microseconds).
    if (file->size() != 0) {
        const std::string blank(progressRecordSize, ' ');
        if (!file->writeAt(0, blank.data(), blank.size()))
            return;
        if (file->size() > progressRecordSize && !file->resize(progressRecordSize))
            return;
    }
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
    const WorkProgress now{std::min(done, total), total};
    const bool finished = now.done == now.total;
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
