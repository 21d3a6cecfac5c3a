// File names beyond ASCII on Windows: paths are 8-bit text in the ANSI code
// page (as the settings files hold them), and every file operation, the
// folder listing, the current folder and process start agree on that.
#include "winhost/WinHost.h"

#include "core/MapCommands.h"
#include "platform/os/CurrentFolder.h"
#include "platform/os/FileSystem.h"
#include "platform/SystemPlatform.h"

#include <windows.h>

using namespace ozo;
using namespace ozo::winhost;

namespace {

// A letter beyond ASCII that the ANSI code page holds as one byte: "š"
// (0x9A in Windows-1252, where reading the byte as Latin-1 gives another
// character), else "é".
std::optional<std::string> ansiLetter()
{
    // "š" is tried before "é"; WC_NO_BEST_FIT_CHARS keeps a look-alike substitute from counting,
    // and usedDefault reports the default character, so a letter is taken only when it becomes
    // exactly one byte of its own.
    for (const wchar_t* wide : {L"\u0161", L"\u00e9"}) {
        char bytes[8];
        BOOL usedDefault = FALSE;
        int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, 1, bytes, sizeof bytes, nullptr, &usedDefault);
        if (n == 1 && !usedDefault)
            return std::string(bytes, 1);
    }
    // No letter when neither fits, as in a code page that needs more than one byte for both.
    return std::nullopt;
}

// Each test gets a folder named "Caf" plus the letter plus " Halo" in a scratch folder, made with
// CreateDirectoryA so its name is the ANSI bytes whatever the code under test does.
struct AnsiNames : WinHostTest {
    std::optional<ScratchFolder> scratch;
    std::string e;
    std::string folder;

    void SetUp() override
    {
        WinHostTest::SetUp();
        auto letter = ansiLetter();
        if (!letter)
            GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no single-byte letter beyond ASCII";
        e = *letter;
        scratch.emplace(temporaryFolder());
        folder = *scratch / ("Caf" + e + " Halo");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    }
};

} // namespace

// The os functions are checked against the ANSI helpers fileExists and folderExists; the length 5
// is that of "bytes".
TEST_F(AnsiNames, FilesAndFolders)
{
    const std::string map = pathIn(folder, "r" + e + "seau.map");
    EXPECT_TRUE(os::isFolder(folder));
    EXPECT_TRUE(os::writeWholeFile(map, "bytes"));
    EXPECT_TRUE(fileExists(map)) << "the same name through the ANSI functions";
    EXPECT_TRUE(os::isFile(map));
    EXPECT_EQ(os::readWholeFile(map).value_or(""), "bytes");
    auto facts = os::fileFacts(map);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->length, 5u);
    EXPECT_TRUE(os::createFolder(pathIn(folder, "n" + e + "w")));
    EXPECT_TRUE(folderExists(pathIn(folder, "n" + e + "w")));

    // The upper-case pattern finds the lower-case name, and the subfolder made above is not
    // listed.
    auto names = os::listFiles(folder, "*.MAP");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, std::vector<std::string>{"r" + e + "seau.map"});

    TestPlatform platform(folder);
    // Only the ASCII letters change case here; the letter beyond ASCII stays as it is in both
    // names.
    EXPECT_TRUE(platform.sameFile(map, pathIn(folder, "R" + e + "SEAU.MAP")));
    EXPECT_FALSE(platform.sameFile(map, pathIn(folder, "n" + e + "w")));
    EXPECT_TRUE(os::deleteFile(map));
    EXPECT_FALSE(fileExists(map));
}

TEST_F(AnsiNames, CurrentFolderAndProcessStart)
{
    // The drive is made current before the folder, as setCurrentFolder alone does not change the
    // current drive.
    ASSERT_TRUE(os::setCurrentDrive(folder));
    ASSERT_TRUE(os::setCurrentFolder(folder));
    EXPECT_EQ(os::currentFolder(), folder);
    const std::string probe = pathIn(folder, "t" + e + "l.exe");
    copyFile(builtFile("ozo_probe.exe"), probe);
    // The letter is also passed as an argument, and the probe's recorded line must hold both
    // quoted parts byte for byte.
    ASSERT_EQ(exitStatusOf("\"" + probe + "\" \"" + e + "\"", WindowStyle::Hidden), 0);
    auto report = probeReport(probe);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["module"], probe);
    EXPECT_EQ((*report)["cwd"], folder);
    EXPECT_EQ((*report)["line"], "\"" + probe + "\" \"" + e + "\"");
}

TEST_F(AnsiNames, ARecordedToolRunsAsRecorded)
{
    // A settings file holds the tool's path as ANSI text and CR LF; the tool
    // starts from that text with a map path of the same kind.
    const std::string tool = pathIn(folder, "Hex " + e + "ditor\\hex.exe");
    copyFile(builtFile("ozo_probe.exe"), tool);
    TestPlatform platform(folder);
    // The setting file holds the path followed by CR LF, and reading it back gives the path
    // without the line end.
    ASSERT_TRUE(platform.writeSettingFile("Hex.ini", tool));
    EXPECT_EQ(readFile(pathIn(folder, "Hex.ini")).value_or(""), tool + "\r\n");
    auto recorded = platform.readSettingFile("Hex.ini");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(*recorded, tool);
    const std::string mapsFolder = pathIn(folder, "maps") + "\\";
    auto command = platform.runCommand(hexEditorCommand(*recorded, mapsFolder + "c" + e + "ldera.map"),
                                       WindowStyle::NormalFocus);
    ASSERT_TRUE(command) << command.reason();
    EXPECT_EQ((*command)->wait(), 0);
    auto report = probeReport(tool);
    ASSERT_TRUE(report);
    // The recorded arguments are the one map path followed by a "|".
    EXPECT_EQ((*report)["args"], mapsFolder + "c" + e + "ldera.map|");
}

TEST(FileFactsOnWindows, WholeSecondsRoundedDown)
{
    ScratchFolder scratch(temporaryFolder());
    const std::string path = scratch / "a.map";
    writeFile(path, "12345");
    // 2020-09-13 12:26:40 UTC and seven tenths of a second.
    setModifiedTime(path, FileTime{1600000000, 700000000});
    auto facts = os::fileFacts(path);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->modifiedSeconds, 1600000000);
    EXPECT_EQ(facts->length, 5u);
    // A folder gives no facts.
    EXPECT_FALSE(os::fileFacts(scratch.path())) << "a folder is no file";
}

// The modified copy differs from the original only at byte 10; MakePPF3 with "c -u" makes a patch
// with undo data from the two files, and ApplyPPF3 with "a" applies it, so the target must end up
// equal to the modified bytes.
TEST_F(AnsiNames, PpfToolsTakeAnsiNames)
{
    const std::string original = "original bytes of a map, long enough to patch";
    std::string modified = original;
    modified[10] = 'X';
    writeFile(pathIn(folder, "b" + e + "se.map"), original);
    writeFile(pathIn(folder, "m" + e + "d.map"), modified);
    writeFile(pathIn(folder, "t" + e + "rget.map"), original);
    copyFile(builtFile("MakePPF3.exe"), pathIn(folder, "MakePPF3.exe"));
    copyFile(builtFile("ApplyPPF3.exe"), pathIn(folder, "ApplyPPF3.exe"));
    // The tools are copied into the folder and started by bare name through cmd, so that folder
    // must be current on the current drive.
    ASSERT_TRUE(os::setCurrentDrive(folder));
    ASSERT_TRUE(os::setCurrentFolder(folder));
    EXPECT_EQ(exitStatusOf("cmd /c MakePPF3 c -u b" + e + "se.map m" + e + "d.map p" + e + "tch.ppf", WindowStyle::Hidden),
              0);
    EXPECT_EQ(exitStatusOf("cmd /c ApplyPPF3 a t" + e + "rget.map p" + e + "tch.ppf", WindowStyle::Hidden), 0);
    EXPECT_EQ(readFile(pathIn(folder, "t" + e + "rget.map")).value_or(""), modified);
}
