// The busy window: a wait shorter than half a second shows only the busy
// cursor; a longer one shows, over the active window, what is being done and
// how far it has come, asked a few times a second, and closes when the work
// ends. Input stays held meanwhile, and the window cannot be closed.
#include "BusyWaitSupport.h"
#include "gui/common/ButtonPlus.h"
#include "platform/desktop/BusyWindow.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/HeldInput.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ozo::testing {
namespace {

using namespace std::chrono_literals;

// Each test runs on a platform built on the temporary folder, with owner shown and active first; a
// failed SetUp assertion stops the test.
struct BusyWindowTest : ::testing::Test {
    DesktopPlatform platform{QDir::tempPath().toStdString()};
    QWidget owner;

    void SetUp() override { ASSERT_TRUE(showActive(owner)); }
};

TEST_F(BusyWindowTest, AShortWaitShowsOnlyTheBusyCursor)
{
    // The watch exists before the wait begins so its timer fires during it; firstSeenMs stays -1
    // if the window never showed.
    BusyWindowWatch seen;
    CommandThatTakesAWhile command(300ms);
    WaitShown shown{"Applying mod.ppf to bloodgulch.map", [] { return std::optional(WorkProgress{1, 2}); }, false};
    EXPECT_EQ(platform.waitFor(command, shown), 0);
    // 300 ms is under the half-second after which the window shows.
    EXPECT_LT(seen.firstSeenMs, 0) << "a wait of 0.3 s showed the busy window";
}

TEST_F(BusyWindowTest, ALongWaitShowsWhatIsDoneAndHowFarOverTheActiveWindowThenCloses)
{
    // The work's measure moves on each time it is asked.
    std::atomic<int> asked{0};
    WaitShown shown{"Applying mod.ppf to bloodgulch.map",
                    [&]() -> std::optional<WorkProgress> {
                        // Each ask raises n, so the amounts read 10, 20 and so on up to 100 of
                        // 100, giving a new percent text each time.
                        const int n = ++asked;
                        return WorkProgress{static_cast<std::uint64_t>(std::min(n * 10, 100)), 100};
                    },
                    false};
    BusyWindowWatch seen;
    CommandThatTakesAWhile command(2000ms);
    EXPECT_EQ(platform.waitFor(command, shown), 0);

    // The bounds leave slack around half a second for the watch's 20 ms ticks and for scheduling.
    EXPECT_GE(seen.firstSeenMs, 450) << "the busy window came before half a second";
    EXPECT_LE(seen.firstSeenMs, 1500);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.noCloseButton);
    // The caption is not the owner's title set by showActive.
    EXPECT_EQ(seen.caption, QStringLiteral("OZO"));
    EXPECT_EQ(seen.parent, &owner) << "not over the window that was active";
    // The window's centre lies within 4 pixels, x plus y, of the owner's.
    EXPECT_LE(seen.offCentre.manhattanLength(), 4) << "not centred on it: off by " << seen.offCentre.x() << ","
                                                    << seen.offCentre.y();
    EXPECT_EQ(seen.doing, QStringList{QStringLiteral("Applying mod.ppf to bloodgulch.map")});
    EXPECT_GE(seen.amounts.size(), 2) << seen.amounts.join(QLatin1String(", ")).toStdString();
    for (const QString& amount : seen.amounts)
        EXPECT_TRUE(amount.endsWith(QLatin1String("% done"))) << amount.toStdString();
    // Asked a few times a second, not on every turn of the loop.
    EXPECT_GE(asked.load(), 3);
    // Three to fifteen asks over a two-second wait are far fewer than the turns of the event loop.
    EXPECT_LE(asked.load(), 15);
    EXPECT_EQ(shownBusyWindow(), nullptr) << "the busy window stays after the work";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, 1000))
        << "the window active before is not active again";
}

TEST_F(BusyWindowTest, CountedWorkSaysHowManyAreDoneAndUnknownWorkKeepsTheBarRunning)
{
    std::atomic<int> asked{0};
    WaitShown counted{"Backing up the maps",
                      [&]() -> std::optional<WorkProgress> {
                          // The first ask knows nothing, so the bar runs without an amount; from
                          // the second on, the counts flag makes it "3 of 17 done".
                          if (++asked < 2)
                              return std::nullopt; // not known yet
                          return WorkProgress{3, 17};
                      },
                      true};
    BusyWindowWatch seen;
    CommandThatTakesAWhile command(1000ms);
    platform.waitFor(command, counted);
    // Exactly one amount is seen, because the watch skips the empty text of the first ask.
    EXPECT_EQ(seen.amounts, QStringList{QStringLiteral("3 of 17 done")});
    EXPECT_TRUE(seen.barValues.contains(-1)) << "before anything is known the bar runs without an amount";

    // Nothing known at all: the words alone, over a bar without an amount.
    BusyWindowWatch unknown;
    CommandThatTakesAWhile another(800ms);
    // An empty progress function means the amount is never known.
    platform.waitFor(another, WaitShown{"Comparing a.map with b.map", {}, false});
    EXPECT_EQ(unknown.doing, QStringList{QStringLiteral("Comparing a.map with b.map")});
    EXPECT_TRUE(unknown.amounts.isEmpty());
    EXPECT_EQ(unknown.barValues, QSet<int>{-1});
}

TEST_F(BusyWindowTest, WithNothingToSayOnlyTheBusyCursorShows)
{
    BusyWindowWatch seen;
    CommandThatTakesAWhile command(800ms);
    // No WaitShown: 800 ms passes the half-second, yet only the cursor shows.
    platform.waitFor(command);
    EXPECT_LT(seen.firstSeenMs, 0);
}

TEST_F(BusyWindowTest, ClosingRequestsAndPressesWaitTillTheWorkIsDone)
{
    ButtonPlus button(QStringLiteral("Restore All Maps"), ButtonPlus::Look::Text);
    std::vector<bool> waitingWhenClicked;
    QObject::connect(&button, &QPushButton::clicked, [&] { waitingWhenClicked.push_back(heldInput::waiting()); });
    bool stayedOpen = false;
    // At 800 ms of a 1200 ms wait, the busy window has been showing for some 300 ms.
    QTimer::singleShot(800, [&] {
        BusyWindow* busy = shownBusyWindow();
        ASSERT_NE(busy, nullptr);
        QCloseEvent close;
        // Both a direct close request and an Escape key go to the window, which must still be the
        // one shown afterwards.
        QApplication::sendEvent(busy, &close);
        QTest::keyClick(busy, Qt::Key_Escape);
        stayedOpen = busy->isVisible() && shownBusyWindow() == busy;
        // The press arrives during the wait and must be held; a failed assertion inside only
        // leaves this lambda.
        pressThroughAccessibility(button);
    });
    CommandThatTakesAWhile command(1200ms);
    platform.waitFor(command, WaitShown{"Restoring the maps", {}, true});
    EXPECT_TRUE(stayedOpen) << "a close request or Escape closed the busy window";
    EXPECT_TRUE(waitingWhenClicked.empty()) << "a press ran during the wait";
    // The held press runs once, after the wait, with waiting already false.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !waitingWhenClicked.empty(); }, 1000));
    EXPECT_EQ(waitingWhenClicked, std::vector<bool>{false});
}

// A screen reader finds the words and the amount: the labels' texts, and the
// bar named by what is being done, with its amount as its description and value.
TEST(BusyWindowAccessibility, TheBarAndTheTextsCarryTheirNamesAndValues)
{
    // No parent, and the counts flag set, so amounts read as counts.
    BusyWindow window(nullptr, QStringLiteral("Backing up the maps"), true);
    window.showProgress(WorkProgress{3, 17});
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("progress"));
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Backing up the maps"));
    EXPECT_EQ(described->text(QAccessible::Description), QStringLiteral("3 of 17 done"));
    ASSERT_NE(described->valueInterface(), nullptr);
    // 3 of 17 gives the bar a value above zero.
    EXPECT_GT(described->valueInterface()->currentValue().toInt(), 0);
    auto* amount = window.findChild<QLabel*>(QStringLiteral("amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(amount)->text(QAccessible::Name), QStringLiteral("3 of 17 done"));
}

TEST(BusyWindowAmount, IsAPercentOrACount)
{
    // 199 of 200 gives 99%, so percents round down; a total of 0 counts as 100% done.
    const struct {
        WorkProgress progress;
        bool counts;
        const char* text;
    } cases[] = {
        {{0, 200}, false, "0% done"},   {{199, 200}, false, "99% done"}, {{200, 200}, false, "100% done"},
        {{0, 0}, false, "100% done"},   {{3, 17}, true, "3 of 17 done"}, {{0, 1}, true, "0 of 1 done"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BusyWindow::amountText(c.progress, c.counts), QString::fromLatin1(c.text));
}

} // namespace
} // namespace ozo::testing
