// Long work seen going in the busy window, through real processes: ApplyPPF3
// writes its progress record, and backup.bat's copies are counted as they
// finish. The processes' writes to the game folder are slowed by the
// preload library of the fault tests (its pause before each write), so that
// small files make work long enough to be seen; only the started processes
// load it.
#include "actions/maps/MapActions.h"
#include "actions/ppf/PpfActions.h"
#include "BusyWaitSupport.h"
#include "platform/desktop/DesktopPlatform.h"
#include "support/faults/IoFaults.h"
#include "support/GameFolder.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace ozo;
using namespace ozo::testing;

namespace {

// The desktop platform on the real system, with its messages recorded
// instead of shown.
class RecordingDesktop : public DesktopPlatform {
public:
    using DesktopPlatform::DesktopPlatform;
    std::vector<std::string> messages;
    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override
    {
        messages.push_back(text);
        return true;
    }
};

// Variables set for the programs this process starts, and put back after.
class ChildEnvironment {
public:
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    ~ChildEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The game folder's writes slowed by `pauseMs` before each.
void slowWrites(ChildEnvironment& environment, const GameFolder& g, int pauseMs)
{
    environment.set("LD_PRELOAD", OZO_IO_FAULTS_LIBRARY);
    environment.set(faults::kFolderVariable, g.game);
    environment.set(faults::kSlowWriteVariable, std::to_string(pauseMs));
}

struct BusyProgressEndToEnd : ::testing::Test {
    GameFolder g;
    RecordingDesktop p{g.app};
    QWidget owner;

    void SetUp() override { ASSERT_TRUE(showActive(owner)); }
};

} // namespace

TEST_F(BusyProgressEndToEnd, ApplyShowsTheToolsProgressGoingUp)
{
    // A patch of many small changes spread over the map: the tool writes
    // them one by one, each write slowed.
    const std::size_t size = 1 << 20;
    g.writeMap("bloodgulch", size);
    const std::string stock = g.read(g.maps + "bloodgulch.map");
    copyFile(g.maps + "bloodgulch.map", pathIn(g.app, "mapsbackup/bloodgulch.map"));
    std::string modified = stock;
    for (std::size_t at = 1000; at + 8 < size; at += size / 40)
        modified.replace(at, 7, "CHANGED");
    const std::string modifiedMap = g.write("Work/my bloodgulch.map", modified);
    ppf::makePatch(p, modifiedMap, "bloodgulch", "mymod");
    ASSERT_TRUE(p.messages.empty()) << p.messages.front();

    BusyWindowWatch seen;
    {
        ChildEnvironment environment;
        slowWrites(environment, g, 40);
        ppf::applyPatch(p, pathIn(g.app, "ppf/mymod.ppf"), "bloodgulch");
    }
    EXPECT_EQ(p.messages, std::vector<std::string>{"Patch successfully applied"});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), modified);
    EXPECT_TRUE(seen.doing.contains(QStringLiteral("Applying mymod.ppf to bloodgulch.map")))
        << seen.doing.join(QLatin1String(" | ")).toStdString();
    QStringList before100;
    for (const QString& amount : seen.amounts)
        if (amount != QLatin1String("100% done"))
            before100 << amount;
    EXPECT_GE(before100.size(), 2) << "seen: " << seen.amounts.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(shownBusyWindow(), nullptr) << "the busy window stays after the work";
}

TEST_F(BusyProgressEndToEnd, BackupAllMapsCountsTheMapsBackedUp)
{
    const std::vector<std::string> names = {"bloodgulch", "dangercanyon", "wizard", "ratrace", "chillout", "putput"};
    for (const std::string& name : names)
        g.writeMap(name, 64 * 1024);
    BusyWindowWatch seen;
    {
        ChildEnvironment environment;
        slowWrites(environment, g, 200);
        maps::backupAllMaps(p);
    }
    EXPECT_TRUE(p.messages.empty()) << p.messages.front();
    for (const std::string& name : names)
        EXPECT_EQ(g.read(pathIn(g.app, "mapsbackup/" + name + ".map")), g.read(g.maps + name + ".map")) << name;
    EXPECT_EQ(seen.doing, QStringList{QStringLiteral("Backing up the maps")});
    QStringList beforeTheEnd;
    for (const QString& amount : seen.amounts)
        if (amount != QLatin1String("6 of 6 done"))
            beforeTheEnd << amount;
    EXPECT_GE(beforeTheEnd.size(), 2) << "seen: " << seen.amounts.join(QLatin1String(", ")).toStdString();
    for (const QString& amount : seen.amounts)
        EXPECT_TRUE(amount.endsWith(QLatin1String(" of 6 done"))) << amount.toStdString();
    EXPECT_EQ(shownBusyWindow(), nullptr);
}
