#pragma once
// Two pieces of work at the same time, where the C++ library has threads
// (a MinGW tool chain with the win32 thread model has none: there the work
// runs one piece after the other, with the same result).
#include <atomic>
#include <utility>

#if defined(_GLIBCXX_HAS_GTHREADS) || defined(_LIBCPP_VERSION) || defined(_MSC_VER)
#include <thread>
#define OZO_PPF_THREADS 1
#else
#define OZO_PPF_THREADS 0
#endif

namespace ozo::ppf {

// Runs second on a thread of its own while first runs on this one; returns
// when both are done.
template <class First, class Second>
void runBoth(First&& first, Second&& second)
{
#if OZO_PPF_THREADS
    std::thread helper;
    try {
        helper = std::thread([&] { second(); });
    } catch (...) {
        // No thread to be had: one after the other.
        first();
        second();
        return;
    }
    first();
    helper.join();
#else
    first();
    second();
#endif
}

// A lock for the rare shared write (an error text) that needs nothing from
// the thread library.
class SpinLock {
public:
    void lock()
    {
        while (m_flag.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

class SpinGuard {
public:
    explicit SpinGuard(SpinLock& lock) : m_lock(lock) { m_lock.lock(); }
    ~SpinGuard() { m_lock.unlock(); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    SpinLock& m_lock;
};

} // namespace ozo::ppf
