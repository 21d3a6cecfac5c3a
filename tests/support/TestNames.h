#pragma once
// A parameterised case's name for GoogleTest made from its words: "the
// map-name list" -> "TheMapNameList", "Set's box" -> "SetsBox" (letters
// and digits kept, each word begun with a capital; a blank or a dash begins
// a word).
#include <string>

namespace ozo::testing {

inline std::string testNameFromWords(const char* words)
{
    std::string name;
    bool wordStart = true;
    for (const char* s = words; *s; ++s) {
        const char c = *s;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = c == ' ' || c == '-';
    }
    return name;
}

} // namespace ozo::testing
