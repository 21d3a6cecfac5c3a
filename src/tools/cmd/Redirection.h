#pragma once
// Applying a command's redirections to the interpreter's own input, output
// and error handles for as long as the command runs. Programs that the
// command starts inherit them.
#include "tools/cmd/CommandText.h"

#include "core/Result.h"

#include <string>
#include <utility>
#include <vector>

namespace ozo::cmd {

class RedirectionScope {
public:
    RedirectionScope() = default;
    ~RedirectionScope();
    RedirectionScope(const RedirectionScope&) = delete;
    RedirectionScope& operator=(const RedirectionScope&) = delete;

    // Opens each target ("nul" is the null device) and puts it in place.
    // On failure, what was put in place is undone.
    Result<> apply(const std::vector<Redirection>& redirections);

private:
    void restore();
    bool save(int handle);

    std::vector<std::pair<int, int>> m_saved; // handle, saved copy (-1: it was closed)
};

} // namespace ozo::cmd
