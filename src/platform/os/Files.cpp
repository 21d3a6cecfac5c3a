// What the open files do alike on every system: moving, closing, and a new
// file taking its final name or going away.
#include "platform/os/Files.h"

#include "platform/os/SystemFiles.h"

#include <utility>

namespace ozo::os {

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
    if (m_handle != noHandle)
        host::closeFile(std::exchange(m_handle, noHandle));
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
    closeHandle();
    if (!m_temporary.empty())
        host::removeFile(std::exchange(m_temporary, {}));
}

Result<> NewFile::commit()
{
    Result<> done = closeHandle();
    if (done)
        done = host::replaceFile(m_temporary, m_final);
    if (!done) {
        discard();
        return done;
    }
    m_temporary.clear();
    return {};
}

} // namespace ozo::os
