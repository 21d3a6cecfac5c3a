// cmd: the stand-in for the Windows command interpreter on POSIX systems.
// It runs the command lines that Ozodeck builds ("cmd /c copy ...") and its
// companion batch files, with the built-in commands they use, and starts
// every other program through the program look-up (never through a shell).
#include "tools/cmd/Invocation.h"
#include "tools/cmd/Operands.h"
#include "tools/cmd/Output.h"
#include "tools/cmd/Shell.h"

#include "platform/os/Files.h"
#include "platform/os/posix/ProgramLookup.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The folder that holds this program: bare program names are looked up
// there first, as in the application folder.
std::string folderOfThisProgram(const char* argv0)
{
    std::string path;
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        path.assign(buffer, static_cast<std::size_t>(n));
    else if (argv0)
        path = argv0;
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace ozo::cmd;
    std::signal(SIGPIPE, SIG_IGN);
    ozo::os::failWritesPastTheFileSizeLimit();
    const std::string applicationFolder = folderOfThisProgram(argc > 0 ? argv[0] : nullptr);
    auto namesAProgram = [&](std::string_view text) {
        ozo::os::LookupContext context;
        context.applicationFolder = applicationFolder;
        return ozo::os::planCommandLine("\"" + hostPath(text) + "\"", context).ok();
    };
    // The text of the command line that started it where the program handed
    // it over (its own lines run exactly as written), else the arguments.
    const char* handedOver = std::getenv(ozo::os::rawArgumentsVariable);
    std::string text = ozo::os::rawArgumentsOfThisProcess(argc, argv);
    if (!handedOver || text != handedOver)
        text = argumentTextOf(std::vector<std::string>(argv + 1, argv + argc));
    const Invocation invocation = parseInvocation(text, namesAProgram);
    switch (invocation.kind) {
    case Invocation::Kind::Help:
        writeOutputLine(usageText);
        return 0;
    case Invocation::Kind::Usage:
        if (!invocation.problem.empty())
            writeErrorLine(invocation.problem);
        writeErrorLine(usageText);
        return 1;
    case Invocation::Kind::Run:
        break;
    }
    Shell shell(applicationFolder);
    return processExitStatus(shell.runCommandLine(invocation.command));
}
