// What the open files do alike on every system: moving, closing, a new
// file taking its final name or going away, and the names of temporary
// files and the removal of those that a killed process left.
#include "platform/os/Files.h"

#include "platform/os/SystemFiles.h"

#include "core/PathStyle.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace ozo::os {

namespace {

constexpr std::string_view temporaryPrefix = ".ozo-";
constexpr std::string_view temporarySuffix = ".tmp";

// The folder part of a path, with its last separator ("" for a bare name).
std::string_view folderOf(std::string_view path)
{
    return path.substr(0, path.size() - lastComponent(nativePathStyle(), path).size());
}

// A decimal number of 1 to 10 digits, nothing else.
std::optional<unsigned long> number(std::string_view text)
{
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    unsigned long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return static_cast<unsigned long>(value);
}

// The process of a name ".ozo-<process>-<n>.tmp", or nothing for any other name.
std::optional<unsigned long> processOfTemporaryName(std::string_view name)
{
    if (name.size() <= temporaryPrefix.size() + temporarySuffix.size()
        || name.substr(0, temporaryPrefix.size()) != temporaryPrefix
        || name.substr(name.size() - temporarySuffix.size()) != temporarySuffix)
        return std::nullopt;
    const std::string_view middle =
        name.substr(temporaryPrefix.size(), name.size() - temporaryPrefix.size() - temporarySuffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || !number(middle.substr(dash + 1)))
        return std::nullopt;
    return number(middle.substr(0, dash));
}

} // namespace

std::string host::temporaryNameBeside(std::string_view path)
{
    static std::atomic<unsigned> counter{0};
    return std::string(folderOf(path)) + std::string(temporaryPrefix) + std::to_string(processId()) + "-"
           + std::to_string(counter++) + std::string(temporarySuffix);
}

void host::removeLeftoverTemporaryFiles(std::string_view path)
{
    const std::string_view folder = folderOf(path);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : toPath(folder), ec);
    if (ec)
        return;
    const unsigned long self = processId();
    for (const auto& entry : it) {
        const std::string name = fromPath(entry.path().filename());
        const std::optional<unsigned long> process = processOfTemporaryName(name);
        // Ours while this process runs: another NewFile may be writing it.
        if (!process || *process == self)
            continue;
        std::error_code kind;
        if (!entry.is_symlink(kind) && entry.is_regular_file(kind) && processHasEnded(*process))
            removeFile(std::string(folder) + name);
    }
}

ExistingFile::ExistingFile(ExistingFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, noHandle)), m_size(other.m_size)
{
}

ExistingFile& ExistingFile::operator=(ExistingFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, noHandle);
        m_size = other.m_size;
    }
    return *this;
}

ExistingFile::~ExistingFile() { close(); }

void ExistingFile::close()
{
    // A file written to is closed by flushAndClose, which reports a failed
    // close; one that was only read loses nothing when its close fails.
    if (m_handle != noHandle)
        static_cast<void>(host::closeFile(std::exchange(m_handle, noHandle))); // nothing to report it to
}

Result<> ExistingFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n)
{
    std::uint64_t written = 0;
    return writeAt(offset, buffer, n, written);
}

Result<> ExistingFile::flushAndClose()
{
    if (m_handle == noHandle)
        return {};
    Result<> flushed = host::flushFile(m_handle);
    Result<> closed = host::closeFile(std::exchange(m_handle, noHandle));
    return flushed ? closed : flushed;
}

NewFile::NewFile(NewFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, noHandle)), m_final(std::move(other.m_final)),
      m_temporary(std::exchange(other.m_temporary, {}))
{
}

NewFile& NewFile::operator=(NewFile&& other) noexcept
{
    if (this != &other) {
        discard();
        m_handle = std::exchange(other.m_handle, noHandle);
        m_final = std::move(other.m_final);
        m_temporary = std::exchange(other.m_temporary, {});
    }
    return *this;
}

NewFile::~NewFile() { discard(); }

Result<> NewFile::closeHandle()
{
    if (m_handle == noHandle)
        return {};
    return host::closeFile(std::exchange(m_handle, noHandle));
}

void NewFile::discard()
{
    static_cast<void>(closeHandle()); // the file is dropped whole: what a failed close lost does not matter
    if (!m_temporary.empty())
        host::removeFile(std::exchange(m_temporary, {}));
}

Result<> NewFile::commit()
{
    // The bytes reach the disk before the name does: after a power loss the
    // final name holds the old file or the whole new one.
    Result<> done = m_handle == noHandle ? Result<>() : host::flushFile(m_handle);
    if (Result<> closed = closeHandle(); done && !closed)
        done = closed;
    if (done)
        done = host::replaceFile(m_temporary, m_final);
    if (!done) {
        discard();
        return done;
    }
    m_temporary.clear();
    // The new name itself: a failure here is reported, though the file
    // stands complete under its final name.
    return host::flushFolder(std::string(folderOf(m_final)));
}

} // namespace ozo::os
