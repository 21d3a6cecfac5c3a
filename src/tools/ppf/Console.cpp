/*
 * Console helpers shared by the tools. Progress redraws a single percentage line on stdout only
 * when stdout is a terminal. askToGoOn asks a yes/no question on stderr and reads the answer from
 * stdin. printError, finishWith and runGuarded turn a failed Result or an escaping exception into
 * one stderr line and an exit status.
 */
#include "tools/ppf/Console.h"

#include "platform/os/Terminal.h"

#include <exception>
#include <new>

#include <cstdio>
#include <iostream>

namespace ozo::ppf {

// Off when stdout is a pipe or file, so redirected output gets no carriage-return clutter.
Progress::Progress(std::string label) : m_label(std::move(label)), m_enabled(os::standardOutputIsTerminal()) {}

Progress::~Progress() { finish(); }

void Progress::update(std::uint64_t done, std::uint64_t total)
{
    if (!m_enabled)
        return;
    // An empty total counts as finished; otherwise the percentage is truncated, so 3 of 8 shows
    // 37.
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    // Redrawing only when the whole percentage changes keeps frequent update calls from flooding
    // the terminal.
    if (percent == m_shown)
        return;
    m_shown = percent;
    // Marks the line as unterminated, so finish knows a newline is still owed.
    m_open = true;
    std::printf("\r%s %3d%%", m_label.c_str(), percent);
    std::fflush(stdout);
}

void Progress::finish()
{
    // Safe to call twice: after the newline m_open is cleared, so the destructor's call prints
    // nothing more.
    if (m_open) {
        std::printf("\n");
        std::fflush(stdout);
        m_open = false;
    }
}

bool askToGoOn(const std::string& concern)
{
    std::string sentence = concern;
    // Capitalises only an ASCII lowercase first letter, so the concern reads as a sentence.
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    std::fprintf(stderr, "%s.\nGo on anyway? (y/n) ", sentence.c_str());
    std::fflush(stderr);
    std::string answer;
    // End of input or a read error counts as no.
    if (!std::getline(std::cin, answer))
        return false;
    // Strips a trailing carriage return (Windows line ends) and spaces, so "y \r" still counts as
    // yes.
    while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' '))
        answer.pop_back();
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

void printError(const char* program, const std::string& message)
{
    // Flushing stdout first keeps earlier output ahead of the error line when both go to one
    // terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    std::fflush(stderr);
}

int finishWith(const char* program, const Result<>& result)
{
    if (!result)
        printError(program, result.reason());
    return exitStatus(result);
}

int runGuarded(const char* program, int (*run)(int, char**), int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        printError(program, "not enough memory");
    } catch (const std::exception& e) {
        printError(program, e.what());
    }
    // Reached only after an exception was caught and reported.
    return static_cast<int>(Status::FileError);
}

} // namespace ozo::ppf
