// The current drive and the per-drive current folders on Windows, with a
// second drive: a folder made current on another drive does not change the
// current drive, and making a drive current returns to that drive's folder.
// Also the Halo CE start on another drive, as the CE window does it.
#include "winhost/WinHost.h"

#include "core/CeCommands.h"
#include "platform/os/CurrentFolder.h"
#include "platform/SystemPlatform.h"

#include <windows.h>

#include <cctype>

using namespace ozo;
using namespace ozo::winhost;

namespace {

struct Drives : WinHostTest {
    std::optional<ScratchFolder> here;  // on the drive of the temporary folder
    std::optional<ScratchFolder> there; // on the second drive
    std::string hereA, hereB, thereA;

    void SetUp() override
    {
        WinHostTest::SetUp();
        auto drive = secondDrive();
        if (!drive)
            GTEST_SKIP() << "OZO_SECOND_DRIVE names no second drive";
        // Nothing is current on the second drive yet.
        const char name[] = {'=', static_cast<char>(std::toupper((*drive)[0])), ':', '\0'};
        SetEnvironmentVariableA(name, nullptr);
        here.emplace(temporaryFolder());
        there.emplace(*drive + "\\");
        ASSERT_NE(std::toupper(here->path()[0]), std::toupper(there->path()[0])) << "the drives must differ";
        hereA = *here / "Halo\\ozo";
        hereB = *here / "Halo\\maps";
        thereA = *there / "Halo CE";
        for (const auto& folder : {hereA, hereB, thereA})
            makeFolders(folder);
    }

    static std::string drive(const std::string& path) { return std::string(1, static_cast<char>(std::toupper(path[0]))); }
};

} // namespace

TEST_F(Drives, AFolderOnAnotherDriveDoesNotChangeTheCurrentDrive)
{
    ASSERT_TRUE(os::setCurrentDrive(hereA));
    ASSERT_TRUE(os::setCurrentFolder(hereA));
    EXPECT_EQ(os::currentFolder(), hereA);

    ASSERT_TRUE(os::setCurrentFolder(thereA));
    EXPECT_EQ(os::currentFolder(), hereA) << "the current drive and its folder stay";

    ASSERT_TRUE(os::setCurrentDrive(thereA));
    EXPECT_EQ(os::currentFolder(), thereA) << "the drive is entered at the folder made current on it";

    ASSERT_TRUE(os::setCurrentDrive(hereB));
    EXPECT_EQ(os::currentFolder(), hereA) << "back on the first drive, at its own folder";

    ASSERT_TRUE(os::setCurrentDrive(there->path()));
    EXPECT_EQ(os::currentFolder(), thereA);
}

TEST_F(Drives, EachDriveKeepsTheFolderLastMadeCurrentOnIt)
{
    ASSERT_TRUE(os::setCurrentDrive(hereA));
    ASSERT_TRUE(os::setCurrentFolder(hereA));
    ASSERT_TRUE(os::setCurrentFolder(hereB)); // same drive: it becomes current
    EXPECT_EQ(os::currentFolder(), hereB);
    ASSERT_TRUE(os::setCurrentDrive(thereA));
    ASSERT_TRUE(os::setCurrentFolder(thereA));
    EXPECT_EQ(os::currentFolder(), thereA);
    ASSERT_TRUE(os::setCurrentDrive(hereA));
    EXPECT_EQ(os::currentFolder(), hereB);

    // A relative name on the drive ("E:Halo CE") resolves against that
    // drive's own folder, as the interpreter and started programs see it.
    ASSERT_TRUE(os::setCurrentFolder(there->path()));
    EXPECT_TRUE(os::setCurrentFolder(drive(thereA) + ":Halo CE"));
    EXPECT_EQ(os::currentFolder(), hereB);
    ASSERT_TRUE(os::setCurrentDrive(thereA));
    EXPECT_EQ(os::currentFolder(), thereA);
}

TEST_F(Drives, StartedProgramsSeeTheFoldersOfOtherDrives)
{
    ASSERT_TRUE(os::setCurrentDrive(hereA));
    ASSERT_TRUE(os::setCurrentFolder(hereA));
    ASSERT_TRUE(os::setCurrentFolder(thereA));
    writeFile(pathIn(thereA, "marker.txt"), "E");
    // "dir E:" lists the drive's current folder: the one made current on it.
    const std::string out = *here / "seen.txt";
    ASSERT_EQ(exitStatusOf("cmd /c dir /b " + drive(thereA) + ": > \"" + out + "\"", WindowStyle::Hidden), 0);
    EXPECT_NE(readFile(out).value_or("").find("marker.txt"), std::string::npos) << readFile(out).value_or("");
}

TEST_F(Drives, FailuresChangeNothing)
{
    ASSERT_TRUE(os::setCurrentDrive(hereA));
    ASSERT_TRUE(os::setCurrentFolder(hereA));
    EXPECT_FALSE(os::setCurrentFolder(*there / "missing"));
    EXPECT_FALSE(os::setCurrentFolder(*here / "missing"));
    EXPECT_EQ(os::currentFolder(), hereA);
    ASSERT_TRUE(os::setCurrentDrive(thereA));
    EXPECT_EQ(os::currentFolder(), there->path().substr(0, 3)) << "nothing was made current on that drive yet";
    ASSERT_TRUE(os::setCurrentDrive(hereA));

    // A path without a drive letter, or a drive that does not exist.
    DWORD drives = GetLogicalDrives();
    char unused = 0;
    for (char letter = 'Z'; letter >= 'D' && !unused; --letter) {
        if (!(drives & (1u << (letter - 'A'))))
            unused = letter;
    }
    ASSERT_NE(unused, 0);
    EXPECT_FALSE(os::setCurrentDrive(std::string(1, unused) + ":\\Halo"));
    EXPECT_FALSE(os::setCurrentDrive("Halo\\ozo"));
    EXPECT_FALSE(os::setCurrentDrive(""));
    EXPECT_EQ(os::currentFolder(), hereA);
}

TEST_F(Drives, EnteringAndReturningToTheApplicationFolder)
{
    TestPlatform platform(hereA);
    ASSERT_TRUE(os::setCurrentDrive(thereA));
    ASSERT_TRUE(os::setCurrentFolder(thereA));

    // Returning makes the folder current on its own drive only.
    ASSERT_TRUE(platform.returnToApplicationFolder());
    EXPECT_EQ(platform.currentFolder(), thereA);
    // Entering first makes its drive current.
    ASSERT_TRUE(platform.enterApplicationFolder());
    EXPECT_EQ(platform.currentFolder(), hereA);
    ASSERT_TRUE(platform.setCurrentDrive(thereA));
    EXPECT_EQ(platform.currentFolder(), thereA);
}

TEST_F(Drives, HaloCeStartsInItsFolderOnAnotherDrive)
{
    // The CE window's play step: the CE folder's drive, then the folder,
    // then the game minimized, then back to the application folder.
    const std::string haloce = pathIn(thereA, "haloce.exe");
    copyFile(builtFile("ozo_probe.exe"), haloce);
    TestPlatform platform(hereA);
    ASSERT_TRUE(platform.enterApplicationFolder());

    ASSERT_TRUE(platform.setCurrentDrive(thereA));
    ASSERT_TRUE(platform.setCurrentFolder(thereA));
    auto game = platform.runCommand(ceProgramCommand(PathStyle::Windows, thereA, "haloce.exe"),
                                    WindowStyle::MinimizedFocus);
    ASSERT_TRUE(game) << game.reason();
    ASSERT_TRUE(platform.enterApplicationFolder());
    EXPECT_EQ(platform.currentFolder(), hereA);

    auto report = probeReport(haloce);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["module"], haloce);
    EXPECT_EQ((*report)["cwd"], thereA) << "the game starts in its own folder";
    EXPECT_EQ((*report)["show"], std::to_string(SW_SHOWMINIMIZED));
    EXPECT_EQ((*report)["line"], "\"" + haloce + "\"") << "a path with a blank is quoted";
    EXPECT_EQ((*game)->wait(), 0);
}

TEST_F(Drives, CeMapInstallCopiesIntoTheMapsFolderOnTheOtherDrive)
{
    const std::string ceMaps = ceMapsFolder(PathStyle::Windows, thereA);
    makeFolders(ceMaps);
    const std::string map = *here / "Downloads\\my map.map";
    writeFile(map, "a custom map");
    setModifiedTime(map, pastTime());
    ASSERT_TRUE(os::setCurrentDrive(hereA));
    EXPECT_EQ(exitStatusOf(installMapCommand(PathStyle::Windows, map, thereA), WindowStyle::NormalFocus), 0);
    EXPECT_EQ(readFile(pathIn(ceMaps, "my map.map")).value_or(""), "a custom map");
    EXPECT_EQ(modifiedTime(pathIn(ceMaps, "my map.map")), modifiedTime(map));
}
