/*
 * Writes and parses the fixed 42-byte progress record and turns progress into a percentage. The
 * writer caps done at total, and the parser accepts only the exact shape with done not above
 * total, so a partly rewritten file reads as no progress.
 */
#include "core/WorkProgress.h"

#include <algorithm>
#include <cstdio>

namespace ozo {

namespace {

constexpr std::size_t digits = 20;

std::optional<std::uint64_t> number(std::string_view text)
{
    if (text.size() != digits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Twenty digits can reach 99999999999999999999, which is above the largest 64-bit value,
        // so an overflowing number is rejected here.
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::string progressRecord(WorkProgress progress)
{
    char text[progressRecordSize + 1];
    std::snprintf(text, sizeof text, "%020llu %020llu\n",
                  static_cast<unsigned long long>(std::min(progress.done, progress.total)),
                  static_cast<unsigned long long>(progress.total));
    // The 42 characters of the record fill the buffer, with the terminating null in byte 43; only
    // the 42 are kept.
    return std::string(text, progressRecordSize);
}

std::optional<WorkProgress> readProgressRecord(std::string_view text)
{
    if (text.size() != progressRecordSize || text[digits] != ' ' || text.back() != '\n')
        return std::nullopt;
    auto done = number(text.substr(0, digits));
    auto total = number(text.substr(digits + 1, digits));
    if (!done || !total || *done > *total)
        return std::nullopt;
    return WorkProgress{*done, *total};
}

int progressPercent(WorkProgress progress)
{
    if (progress.total == 0)
        return 100;
    // Long double keeps done × 100 from overflowing. The result is truncated, so 1 of 3 gives 33.
    return static_cast<int>(static_cast<long double>(std::min(progress.done, progress.total)) * 100
                            / static_cast<long double>(progress.total));
}

} // namespace ozo
