#pragma once
// The work done by one or two threads, told to Hooks::progress from one
// place: the threads' counts add up, the hook is called by one thread at a
// time, done never goes back, and the last call says total of total.
#include "tools/ppf/Apply.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace ozo::ppf {

class ProgressCount {
public:
    // progress may be null or empty: nothing is told.
    ProgressCount(const std::function<void(std::uint64_t, std::uint64_t)>* progress, std::uint64_t total)
        : m_progress(progress && *progress ? progress : nullptr), m_total(total)
    {
    }

    // 0 of total: the work starts.
    void start() { tell(); }

    // n more done (any thread). A thread that finds the other telling goes
    // on without waiting: the next call tells the sum.
    void add(std::uint64_t n)
    {
        m_done.fetch_add(n, std::memory_order_relaxed);
        if (m_progress && !m_telling.test_and_set(std::memory_order_acquire)) {
            tell();
            m_telling.clear(std::memory_order_release);
        }
    }

    // Total of total: the work is done (called once the threads have ended).
    void finish()
    {
        m_done.store(m_total, std::memory_order_relaxed);
        tell();
    }

private:
    void tell()
    {
        if (!m_progress)
            return;
        const std::uint64_t done = std::min(m_done.load(std::memory_order_relaxed), m_total);
        if (m_told && done <= m_last)
            return;
        m_told = true;
        m_last = done;
        (*m_progress)(done, m_total);
    }

    const std::function<void(std::uint64_t, std::uint64_t)>* m_progress;
    const std::uint64_t m_total;
    std::atomic<std::uint64_t> m_done{0};
    std::atomic_flag m_telling = ATOMIC_FLAG_INIT;
    bool m_told = false;     // guarded by m_telling
    std::uint64_t m_last = 0; // the done last told
};

} // namespace ozo::ppf
