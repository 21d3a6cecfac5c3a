// Installing a map on the real system: the copy runs through the command
// interpreter (the stand-in "cmd" in a temporary application folder on POSIX,
// cmd.exe on Windows), into a temporary Halo CE folder whose path holds a
// blank.
#include "actions/ce/CeActions.h"

#include "support/GameFolder.h"
#include "support/RecordingPlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using namespace ozo::testing;

namespace {

// The application folder and the CE folder lie under one temporary root, and the CE folder's name
// ends in " CE", so its path holds a blank.
struct CeEndToEnd : ::testing::Test {
    E2eFolder root;
    std::string app = root / (halo + "/ozo");
    std::string ceFolder = root / (halo + " CE");
    RecordingPlatform platform{app};

    void SetUp() override
    {
        makeFolders(app);
        makeFolders(pathIn(ceFolder, "maps"));
#ifndef _WIN32
        installCompanion("cmd", app);
#endif
        // CE.ini records haloce.exe inside ceFolder with a CRLF ending, so loadCEdir yields
        // ceFolder, as the first test asserts.
        root.write(halo + "/ozo/CE.ini", pathIn(ceFolder, "haloce.exe") + "\r\n");
        platform.enterApplicationFolder();
    }
};

} // namespace

TEST_F(CeEndToEnd, AMapLandsInTheCeMapsFolder)
{
    const std::string CEdir = ce::loadCEdir(platform);
    ASSERT_EQ(CEdir, ceFolder);
    const std::string map = root.write("Downloads/my new map.map", "map bytes");
    // On failure the first message shown, if any, is printed to explain why.
    ASSERT_TRUE(ce::installMap(platform, CEdir, map)) << (platform.messages.empty() ? "" : platform.messages[0]);
    EXPECT_EQ(root.read(halo + " CE/maps/my new map.map"), "map bytes");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Map successfully installed"});
}

TEST_F(CeEndToEnd, AnInstalledMapIsReplacedByANewerOneOnlyWhenThePlayerSaysYes)
{
    root.write(halo + " CE/maps/arena.map", "old arena");
    const std::string map = root.write("Downloads/arena.map", "new arena");
    // With no answer queued the question counts as No, and the old map stays.
    EXPECT_FALSE(ce::installMap(platform, ceFolder, map)) << "no answer is No";
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(root.read(halo + " CE/maps/arena.map"), "old arena");
    platform.answers = {true};
    ASSERT_TRUE(ce::installMap(platform, ceFolder, map));
    // The second call asks again, so two questions in all, and Yes lets the copy replace the old
    // bytes.
    EXPECT_EQ(platform.questions.size(), 2u);
    EXPECT_EQ(root.read(halo + " CE/maps/arena.map"), "new arena");
}

TEST_F(CeEndToEnd, WithoutAMapsFolderNothingIsCopied)
{
    removePath(pathIn(ceFolder, "maps"));
    const std::string map = root.write("Downloads/arena.map", "arena");
    EXPECT_FALSE(ce::installMap(platform, ceFolder, map));
    // copy into a missing maps folder would create a file named maps; this checks installMap
    // refuses before that can happen.
    EXPECT_FALSE(pathExists(pathIn(ceFolder, "maps"))) << "no file named \"maps\" is made";
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].rfind("Can't find the Halo CE maps folder", 0), 0u);
}
