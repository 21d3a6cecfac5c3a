#pragma once
// POSIX only: while a SmallFileSizeLimit lives, files written by this process
// and by the programs it starts may grow to a few bytes only, and a write
// beyond that fails (EFBIG, SIGXFSZ ignored) instead of ending the process, as
// on a full disk. The limit applies to the superuser too, where a read-only
// folder does not stop a write.
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>

namespace ozo::testing {

class SmallFileSizeLimit {
public:
    SmallFileSizeLimit()
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_got = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit small = m_old;
        small.rlim_cur = 4;
        m_set = m_got && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~SmallFileSizeLimit()
    {
        if (m_got)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    SmallFileSizeLimit(const SmallFileSizeLimit&) = delete;
    SmallFileSizeLimit& operator=(const SmallFileSizeLimit&) = delete;

    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_got = false;
    bool m_set = false;
};

} // namespace ozo::testing
#endif
