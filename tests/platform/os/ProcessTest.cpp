/*
 * Checks that startCommandLine finds a program by bare name in the application folder, runs it and
 * reports its exit status through both wait and poll. It also checks that the argument text
 * reaches the program split into argv and also unsplit in an environment variable, and that a
 * missing program fails with a readable reason. The last test checks that
 * rawArgumentsOfThisProcess uses that variable only when it matches argv.
 */
#include "platform/os/Process.h"
#include "platform/os/posix/ProgramLookup.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ozo;
using ozo::testing::TempFolder;

TEST(StartCommandLine, RunsAndReportsExitStatus)
{
    TempFolder t;
    t.script("ozo/quit3", "exit 3\n");
    os::StartOptions options;
    options.applicationFolder = t / "ozo";
    options.waited = true;
    auto process = os::startCommandLine("quit3", options);
    ASSERT_TRUE(process);
    EXPECT_EQ((*process)->wait(), 3);
    EXPECT_EQ((*process)->poll(), 3);
}

TEST(StartCommandLine, HandsTheArgumentTextOverUnsplit)
{
    TempFolder t;
    // The script writes its arguments, each followed by '|', to "args" and the unsplit text from
    // OZO_RAW_ARGUMENTS to "raw", both beside itself.
    t.script("ozo/show", "printf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\nprintf '%s' \"$OZO_RAW_ARGUMENTS\" > \"$(dirname \"$0\")/raw\"\n");
    os::StartOptions options;
    options.applicationFolder = t / "ozo";
    options.waited = true;
    auto process = os::startCommandLine("show copy \"a b.map\" x>y /Y", options);
    ASSERT_TRUE(process);
    EXPECT_EQ((*process)->wait(), 0);
    // The quotes around "a b.map" are removed, and x>y stays an argument instead of becoming a
    // redirection.
    EXPECT_EQ(t.read("ozo/args"), "copy|a b.map|x>y|/Y|");
    EXPECT_EQ(t.read("ozo/raw"), "copy \"a b.map\" x>y /Y");
}

TEST(StartCommandLine, FailsForAMissingProgram)
{
    os::StartOptions options;
    auto process = os::startCommandLine("/no/such/program arg", options);
    ASSERT_FALSE(process);
    EXPECT_NE(process.reason().find("cannot find"), std::string::npos) << process.reason();
}

TEST(RawArguments, TrustsTheEnvironmentOnlyWhenItAgreesWithArgv)
{
    char program[] = "cmd", a1[] = "/c", a2[] = "echo", a3[] = "a>b";
    char* argv[] = {program, a1, a2, a3, nullptr};
    ::setenv(os::rawArgumentsVariable, "/c echo \"a>b\"", 1);
    EXPECT_EQ(os::rawArgumentsOfThisProcess(4, argv), "/c echo \"a>b\"");
    ::setenv(os::rawArgumentsVariable, "/c something else", 1);
    // The variable no longer matches argv, so the text is argv[1..3] joined by blanks, without the
    // quotes.
    EXPECT_EQ(os::rawArgumentsOfThisProcess(4, argv), "/c echo a>b");
    ::unsetenv(os::rawArgumentsVariable);
}
