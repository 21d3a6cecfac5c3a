#pragma once
// The fake platform's command interpreter, scripted as data: a test states
// what happens to a command line that starts with a given text (copy file A
// to B, rename, write a file, exit with a status, not start at all) instead
// of taking the line apart. A line that no rule matches starts, does nothing
// and ends with status 0. Where several rules match, the one added last
// wins, so that a test's own rule overrides its fixture's.
//
// No Qt: the handler tests that use it build without Qt.
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ozo::testing {

class FakePlatform;
struct CommandOutcome;

class ScriptedInterpreter {
public:
    class Rule {
    public:
        // Copies the file `from` to the path `to`, keeping its bytes and its
        // last-modified time as the interpreter's copy does; exit status 1
        // and nothing copied when `from` is not there or `to` is read-only.
        Rule& copies(std::string from, std::string to);
        // Renames the file `from` to the path `to`; exit status 1 and nothing
        // renamed when `from` is not there or `to` is taken.
        Rule& renames(std::string from, std::string to);
        // Writes a file (as a redirection does), with the fake platform's own
        // rules for read-only folders.
        Rule& writes(std::string path, std::string bytes);
        // Anything else the command does (a folder turning read-only, a look
        // at the files while it runs), in its place among the steps above.
        Rule& does(std::function<void()> step);
        // The exit status, whatever the steps above did.
        Rule& exitsWith(int status);
        // The command does not start (and does nothing); `why` is the
        // failure's reason.
        Rule& doesNotStart(std::string why = "the program cannot be found");

    private:
        friend class ScriptedInterpreter;
        struct Step {
            std::function<bool(FakePlatform&)> succeeds; // checked when the command starts
            std::function<void(FakePlatform&)> run;      // run once the start is recorded
        };
        std::string m_prefix;
        std::vector<Step> m_steps;
        bool m_starts = true;
        std::string m_whyNotStarted;
        int m_exitStatus = -1; // -1: from the steps
    };

    // A rule for the command lines that start with `prefix` (every line for
    // an empty one).
    Rule& on(std::string prefix);
    // What the command line does on these files.
    CommandOutcome answer(const std::string& commandLine, FakePlatform& files) const;

private:
    std::deque<Rule> m_rules; // a deque: the rules handed out stay where they are
};

} // namespace ozo::testing
