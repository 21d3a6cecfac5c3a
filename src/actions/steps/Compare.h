#pragma once
// A file compared with its copy (a map with its backup copy, a copy that a
// command made with its source) by the one rule of Check, and the bytes that
// decide where that rule alone leaves it open.
#include "platform/Platform.h"

#include <string>

namespace ozo::steps {

enum class CompareResult { Same, Differ, Error };

// Check's rule (filesDiffer): the files differ when their last-modified
// times differ, in whole seconds, or, with equal times, their lengths. The
// bytes are not read. Error when either file cannot be queried (it is
// missing); nothing is said.
CompareResult Compare(Platform& platform, const std::string& file, const std::string& copy);

// Compare's answer, with the bytes deciding where the lengths agree and only
// the times differ (after Undo, whose write gives the map a new time).
struct ContentComparison {
    CompareResult result = CompareResult::Error;
    // On Error: the file that could not be queried, or else (empty) the bytes
    // could not be compared, and `why`.
    std::string unqueried;
    std::string why;
};

// Compares by Compare's rule, then, where only the times differ, byte by
// byte (Platform::sameBytes, which reads them off the window's thread).
ContentComparison compareWithBytes(Platform& platform, const std::string& file, const std::string& copy);

} // namespace ozo::steps
