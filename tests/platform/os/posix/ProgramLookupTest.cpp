/*
 * Tests planCommandLine, which turns one command line into a plan: the program to start, its
 * argument list, the raw argument text and a console flag. The look-up uses the fixture's
 * LookupContext, which gives the application folder, the current folder and the search path. It
 * covers bare-name search order, quoted and unquoted program paths, failures and their error
 * codes, batch files routed to the cmd interpreter with path quoting, .exe files routed to wine,
 * and desktop names such as explorer.exe and wscript mapped to programs on the search path.
 */
#include "platform/os/posix/ProgramLookup.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::TempFolder;

namespace {

// Each test gets a new temporary tree, so files that one test adds are not seen by the others.
struct LookupFixture : ::testing::Test {
    TempFolder t;
    os::LookupContext context;

    void SetUp() override
    {
        context.applicationFolder = t / "Halo/ozo";
        context.currentFolder = t / "current";
        context.searchPath = t / "path";
        // The cmd script in the application folder is the interpreter that batch-file plans name
        // as their program.
        t.script("Halo/ozo/cmd", "exit 0\n");
        std::filesystem::create_directories(t.path() / "current");
        std::filesystem::create_directories(t.path() / "path");
    }
};

} // namespace

TEST_F(LookupFixture, BareNamesAreFoundInTheApplicationFolderFirst)
{
    t.script("current/tool", "");
    t.script("path/tool", "");
    t.script("Halo/ozo/tool", "");
    // The same name exists in all three places, so the application folder wins. Each removal below
    // exposes the next place: the current folder, then the search path.
    auto plan = os::planCommandLine("tool a b", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, t / "Halo/ozo/tool");
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{"a", "b"}));

    std::filesystem::remove(t.path() / "Halo/ozo/tool");
    plan = os::planCommandLine("tool", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, t / "current/tool");

    std::filesystem::remove(t.path() / "current/tool");
    // The upper-case name still finds the lower-case file on the search path.
    plan = os::planCommandLine("TOOL", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, t / "path/tool") << "names compare without regard to case";
}

TEST_F(LookupFixture, QuotedFirstPartIsTheProgram)
{
    std::string program = t.script("My Tools/hex ed", "");
    // Both the program path and its argument hold blanks. The arguments lose the quotes, but
    // rawArguments keeps the text after the program exactly as written.
    auto plan = os::planCommandLine("\"" + program + "\" \"" + t.str() + "/maps/blood gulch.map\"", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, program);
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{t.str() + "/maps/blood gulch.map"}));
    EXPECT_EQ(plan->rawArguments, "\"" + t.str() + "/maps/blood gulch.map\"");
}

TEST_F(LookupFixture, UnquotedPathWithBlanksIsTriedPrefixByPrefix)
{
    std::string program = t.script("Program Files/Hex Ed/hexed", "");
    // With no quotes, the look-up tries "…/Program", then "…/Program Files/Hex", and so on, until
    // a prefix names a program; the words left over become the arguments.
    auto plan = os::planCommandLine(program + " first second", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, program);
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{"first", "second"}));

    // A shorter prefix that names a program wins, as on Windows.
    std::string shorter = t.script("Program", "");
    // Once "…/Program" exists, it is the shortest prefix that names a program, so it is chosen
    // over the full path.
    plan = os::planCommandLine(program + " first", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, shorter);
}

TEST_F(LookupFixture, MissingProgramsAndNonProgramsFail)
{
    auto missing = os::planCommandLine("nosuchprogram x", context);
    ASSERT_FALSE(missing);
    // A missing program gives no_such_file_or_directory, which is the code callers use to keep
    // looking. A program that is found but cannot run gives a different code (see
    // WindowsProgramsNeedWine).
    EXPECT_EQ(missing.code(), std::errc::no_such_file_or_directory) << "a missing program may be looked for further";
    EXPECT_FALSE(missing.reason().empty());
    t.write("current/data.txt", "x");
    // An existing file that is not a program, an empty line and an empty quoted program name all
    // fail.
    EXPECT_FALSE(os::planCommandLine(t / "current/data.txt", context));
    EXPECT_FALSE(os::planCommandLine("", context));
    EXPECT_FALSE(os::planCommandLine("\"\" \"x.map\"", context)) << "an empty quoted program names nothing";
}

TEST_F(LookupFixture, BatchFilesRunThroughTheInterpreter)
{
    std::string bat = t.write("Halo/ozo/backup.bat", "@echo off\r\n");
    // The .bat file is not started itself. The plan starts the application folder's cmd with "/c"
    // and the batch path, and it asks for a console.
    auto plan = os::planCommandLine(bat, context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, t / "Halo/ozo/cmd");
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{"/c", bat}));
    EXPECT_TRUE(plan->console);
}

// The interpreter reads the batch file's path as part of its own line: the
// path is quoted by the same rule as every path the program puts on a line,
// and refused where no quotes make it safe.
TEST_F(LookupFixture, BatchFilePathsReachTheInterpreterQuotedByTheOneRule)
{
    // Each case names a folder and says whether the batch path must be quoted in rawArguments.
    // Blanks, &, parentheses and , ; = ! need quotes, and a plain path does not. The arguments
    // list always carries the path unquoted.
    struct Case {
        const char* folder;
        bool quoted;
    } cases[] = {
        {"Halo/ozo", false},
        {"My Halo/ozo", true},
        {"Tom&Jerry/ozo", true},
        {"Halo (old)/ozo", true},
        {"a,b;c=d!/ozo", true},
    };
    for (const auto& c : cases) {
        const std::string bat = t.write(std::string(c.folder) + "/backup.bat", "@echo off\r\n");
        auto plan = os::planCommandLine("\"" + bat + "\" x", context);
        ASSERT_TRUE(plan) << c.folder;
        EXPECT_EQ(plan->rawArguments, "/c " + (c.quoted ? "\"" + bat + "\"" : bat) + " x");
        EXPECT_EQ(plan->arguments, (std::vector<std::string>{"/c", bat, "x"}));
    }
    // A % or a double quote in the path cannot be made safe by quoting, so the plan fails, and its
    // reason names the path.
    for (const char* folder : {"50%/ozo", "say \"hi\"/ozo"}) {
        const std::string bat = t.write(std::string(folder) + "/backup.bat", "@echo off\r\n");
        auto plan = os::planCommandLine(bat, context);
        ASSERT_FALSE(plan) << folder;
        EXPECT_NE(plan.reason().find(bat), std::string::npos) << plan.reason();
    }
}

TEST_F(LookupFixture, WindowsProgramsNeedWine)
{
    t.write("Halo CE/haloce.exe", "MZ");
    // With no wine on the search path, the .exe plan fails with a reason that mentions wine. Its
    // code is not the not-found code, so the look-up stops there.
    auto plan = os::planCommandLine(t / "Halo CE/haloce.exe", context);
    ASSERT_FALSE(plan);
    EXPECT_NE(plan.reason().find("wine"), std::string::npos);
    EXPECT_NE(plan.code(), std::errc::no_such_file_or_directory) << "a program found that cannot run ends the look-up";

    std::string wine = t.script("path/wine", "");
    // With wine on the search path, wine becomes the program and the .exe path becomes its only
    // argument.
    plan = os::planCommandLine(t / "Halo CE/haloce.exe", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, wine);
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{t / "Halo CE/haloce.exe"}));
}

TEST_F(LookupFixture, DesktopStandIns)
{
    std::string opener = t.script("path/xdg-open", "");
    // explorer.exe maps to xdg-open from the search path. Everything after it, blanks included,
    // becomes one argument.
    auto plan = os::planCommandLine("explorer.exe " + t.str() + "/My Maps/", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, opener);
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{t.str() + "/My Maps/"})) << "the rest is one path";
    // One pair of surrounding quotes is dropped, and so is the blank after the closing quote. The
    // & and parentheses inside stay as written.
    plan = os::planCommandLine("explorer.exe \"" + t.str() + "/Tom&Jerry (2)/maps/\" ", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{t.str() + "/Tom&Jerry (2)/maps/"}))
        << "less one pair of surrounding quotes";

    // wscript: the one on the search path.
    std::string wscript = t.script("path/wscript", "");
    plan = os::planCommandLine("wscript \"" + t.str() + "/rs/a b.vbs\"", context);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->program, wscript);
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{t.str() + "/rs/a b.vbs"}));
}

TEST_F(LookupFixture, TheOpenerGetsTheFolderUnderTheSpellingOnDisk)
{
    t.script("path/xdg-open", "");
    std::filesystem::create_directories(t.path() / "Halo/MAPS");
    // The folder exists as "Halo/MAPS", but it is asked for as "Halo/maps/" and as "halo/Maps". In
    // both cases the argument comes back spelled as on disk, with or without the trailing
    // separator.
    for (const std::string& line : {"explorer.exe " + t.str() + "/Halo/maps/", "explorer.exe \"" + t.str() + "/halo/Maps\""}) {
        auto plan = os::planCommandLine(line, context);
        ASSERT_TRUE(plan) << line;
        ASSERT_EQ(plan->arguments.size(), 1u) << line;
        EXPECT_TRUE(plan->arguments[0] == t.str() + "/Halo/MAPS/" || plan->arguments[0] == t.str() + "/Halo/MAPS")
            << line << " gave " << plan->arguments[0];
    }
}
