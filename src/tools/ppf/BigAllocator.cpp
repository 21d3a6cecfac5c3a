/*
 * Backs BigAllocator's large blocks. On Linux the byte count is rounded up to whole 2 MiB pages,
 * and one extra 2 MiB is mapped as slack. The unaligned head and the unused tail are then
 * unmapped, so the block starts on a 2 MiB boundary, and the kernel is advised to use huge pages.
 * releaseBig must get the same byte count so that it unmaps the same rounded size. Elsewhere the
 * global operator new and delete do the work.
 */
#include "tools/ppf/BigAllocator.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ozo::ppf::detail {

#if defined(__linux__)
namespace {
constexpr std::size_t kHuge = 2u << 20;
// Rounds up to a multiple of 2 MiB: 5 MiB becomes 6 MiB, and 4 MiB stays 4 MiB.
std::size_t mappedSize(std::size_t bytes) { return (bytes + kHuge - 1) / kHuge * kHuge; }
} // namespace

void* allocateBig(std::size_t bytes)
{
    // Map a whole number of huge pages, aligned to a huge page.
    const std::size_t size = mappedSize(bytes);
    // The extra kHuge ensures that a 2 MiB-aligned start with size bytes after it lies inside the
    // mapping, wherever the kernel places it.
    void* raw = ::mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHuge - 1) & ~(std::uintptr_t{kHuge} - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    // For example, with size 6 MiB and start 1 MiB past a boundary, 1 MiB is cut from the head and
    // 1 MiB from the tail.
    const std::uintptr_t tail = aligned + size;
    const std::uintptr_t end = start + size + kHuge;
    if (end > tail)
        ::munmap(reinterpret_cast<void*>(tail), end - tail);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void releaseBig(void* p, std::size_t bytes) { ::munmap(p, mappedSize(bytes)); }
#else
void* allocateBig(std::size_t bytes) { return ::operator new(bytes); }
void releaseBig(void* p, std::size_t) { ::operator delete(p); }
#endif

} // namespace ozo::ppf::detail
