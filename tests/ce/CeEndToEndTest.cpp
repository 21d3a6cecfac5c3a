// Installing a map on the real system: the copy runs through the interpreter
// stand-in "cmd" in a temporary application folder, into a temporary Halo CE
// folder whose path holds a blank.
#include "windows/ce/CeActions.h"

#include "RecordingPlatform.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ozo;
using ozo::testing::RecordingPlatform;
using ozo::testing::TempFolder;

namespace fs = std::filesystem;

namespace {


struct CeEndToEnd : ::testing::Test {
    TempFolder root;
    // Members are built in declaration order, so root exists before app and ceFolder are made from
    // it, and app exists before the platform is given it.
    std::string app = root / "Halo/ozo";
    std::string ceFolder = root / "Halo CE";
    RecordingPlatform platform{app};

    void SetUp() override
    {
        fs::create_directories(app);
        fs::create_directories(ceFolder + "/maps");
        // The program built as OZO_CMD_PROGRAM is copied in under the name cmd, the interpreter
        // the install copy runs through.
        fs::copy_file(OZO_CMD_PROGRAM, app + "/cmd");
        root.write("Halo/ozo/CE.ini", ceFolder + "/haloce.exe\r\n");
        platform.enterApplicationFolder();
    }
    // The working folder is moved to the system's temporary folder, outside root, before root goes
    // away.
    void TearDown() override { fs::current_path(fs::temp_directory_path()); }
};

} // namespace

TEST_F(CeEndToEnd, AMapLandsInTheCeMapsFolder)
{
    // CE.ini names haloce.exe inside ceFolder, and loadCEdir must give back only the folder,
    // without the file name or the line end.
    const std::string CEdir = ce::loadCEdir(platform);
    ASSERT_EQ(CEdir, ceFolder);
    const std::string map = root.write("Downloads/my new map.map", "map bytes");
    // If the install fails, the first message shown explains why.
    ASSERT_TRUE(ce::installMap(platform, CEdir, map)) << (platform.messages.empty() ? "" : platform.messages[0]);
    EXPECT_EQ(root.read("Halo CE/maps/my new map.map"), "map bytes");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Map successfully installed"});
}

TEST_F(CeEndToEnd, AnInstalledMapIsReplacedByANewerOne)
{
    root.write("Halo CE/maps/arena.map", "old arena");
    const std::string map = root.write("Downloads/arena.map", "new arena");
    ASSERT_TRUE(ce::installMap(platform, ceFolder, map));
    EXPECT_EQ(root.read("Halo CE/maps/arena.map"), "new arena");
}

TEST_F(CeEndToEnd, WithoutAMapsFolderNothingIsCopied)
{
    fs::remove(ceFolder + "/maps");
    const std::string map = root.write("Downloads/arena.map", "arena");
    EXPECT_FALSE(ce::installMap(platform, ceFolder, map));
    EXPECT_FALSE(fs::exists(ceFolder + "/maps")) << "no file named \"maps\" is made";
    ASSERT_EQ(platform.messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the text.
    EXPECT_EQ(platform.messages[0].rfind("Can't find the Halo CE maps folder", 0), 0u);
}
