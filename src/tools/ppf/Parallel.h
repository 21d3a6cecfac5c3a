#pragma once
// Two pieces of work at the same time, where the C++ library has threads
// (a MinGW tool chain with the win32 thread model has none: there the work
// runs one piece after the other, with the same result).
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

} // namespace ozo::ppf
