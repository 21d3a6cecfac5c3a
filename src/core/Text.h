#pragma once
// Small rules of text that several layers word alike: lists of names in a
// message, numbers as the tools show offsets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ozo {

// The parts one after another with the separator between two of them
// ("a, b, c" for ", "); empty for no parts.
std::string joinWith(const std::vector<std::string>& parts, std::string_view separator);

// A number in hexadecimal with capital digits after "0x" ("0x9320"), as the
// PPF tools name offsets.
std::string hexNumber(std::uint64_t value);

} // namespace ozo
