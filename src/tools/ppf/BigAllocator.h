#pragma once
// An allocator for the tools' large buffers (the patch, its records, the
// images and the read buffers). On Linux a large block is mapped on its own
// and the kernel is asked to back it with huge pages where it can: on some
// machines a fresh small page costs tens of microseconds, so that a 12 MiB
// buffer made of small pages would cost more than the whole patch work.
// Elements are default-initialised, not zeroed: a buffer that is about to be
// filled is not written twice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ozo::ppf {

namespace detail {
void* allocateBig(std::size_t bytes);
void releaseBig(void* p, std::size_t bytes);
inline constexpr std::size_t kBigThreshold = 64 * 1024;
} // namespace detail

template <class T>
class BigAllocator {
public:
    using value_type = T;
    BigAllocator() noexcept = default;
    template <class U>
    BigAllocator(const BigAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= detail::kBigThreshold)
            return static_cast<T*>(detail::allocateBig(bytes));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= detail::kBigThreshold)
            detail::releaseBig(p, bytes);
        else
            std::allocator<T>().deallocate(p, n);
    }
    // Value-initialisation (resize(n)) leaves trivial elements as they are.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const BigAllocator<U>&) const noexcept
    {
        return true;
    }
};

using Bytes = std::vector<std::uint8_t, BigAllocator<std::uint8_t>>;

} // namespace ozo::ppf
