// A press through the accessibility interface answers at once and clicks
// right after, and one that arrives while the program waits for a command
// runs only once the wait is over, as a held mouse click does.
#include "BusyWaitSupport.h"
#include "gui/common/ButtonPlus.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/HeldInput.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ozo::testing {
namespace {

// What the button's step saw each time it ran: whether the program was
// waiting for a command.
struct ClickLog {
    std::vector<bool> waitingWhenClicked;
    void watch(ButtonPlus& button)
    {
        QObject::connect(&button, &QPushButton::clicked, [this] { waitingWhenClicked.push_back(heldInput::waiting()); });
    }
};

TEST(AccessiblePressTiming, ThePressAnswersBeforeTheClickRuns)
{
    ButtonPlus button(QStringLiteral("Backup All Maps"), ButtonPlus::Look::Text);
    ClickLog log;
    log.watch(button);
    pressThroughAccessibility(button);
    EXPECT_TRUE(log.waitingWhenClicked.empty()) << "the click ran inside the request";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.waitingWhenClicked.empty(); }, 1000));
    EXPECT_EQ(log.waitingWhenClicked, std::vector<bool>{false});
}

TEST(AccessiblePressTiming, APressDuringAWaitForACommandRunsOnceTheWaitIsOver)
{
    DesktopPlatform platform(QDir::tempPath().toStdString());
    ButtonPlus button(QStringLiteral("Restore All Maps"), ButtonPlus::Look::Text);
    ClickLog log;
    log.watch(button);
    bool pressedWhileWaiting = false;
    QTimer::singleShot(50, [&] {
        pressedWhileWaiting = heldInput::waiting();
        pressThroughAccessibility(button);
    });
    CommandThatTakesAWhile command(std::chrono::milliseconds(400));
    EXPECT_EQ(platform.waitFor(command), 0);
    ASSERT_TRUE(pressedWhileWaiting) << "the press did not arrive during the wait";
    EXPECT_TRUE(log.waitingWhenClicked.empty()) << "a held press ran while the program waited";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.waitingWhenClicked.empty(); }, 1000));
    EXPECT_EQ(log.waitingWhenClicked, std::vector<bool>{false}) << "the press runs once, after the wait";
}

TEST(AccessiblePressTiming, APressOfAButtonThatIsGoneOrDisabledByThenDoesNothing)
{
    ClickLog log;
    auto* gone = new ButtonPlus(QStringLiteral("Close"), ButtonPlus::Look::Text);
    log.watch(*gone);
    pressThroughAccessibility(*gone);
    delete gone;
    ButtonPlus disabled(QStringLiteral("Apply"), ButtonPlus::Look::Text);
    log.watch(disabled);
    pressThroughAccessibility(disabled);
    disabled.setEnabled(false);
    QTest::qWait(100);
    EXPECT_TRUE(log.waitingWhenClicked.empty());
}

// Two maps compared byte by byte: the comparison runs off the window's
// thread while the program shows the busy cursor, keeps handling its events
// (painting) and holds presses until it is over, as while it waits for a command.
TEST(BusyIndication, AComparisonOfTwoFilesShowsItAndHoldsPresses)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray bytes(4 * 1024 * 1024, 'm');
    for (const char* name : {"a.map", "b.map"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    DesktopPlatform platform(QDir::tempPath().toStdString());
    ButtonPlus button(QStringLiteral("Check"), ButtonPlus::Look::Text);
    ClickLog log;
    log.watch(button);
    bool busy = false;
    QTimer::singleShot(0, [&] {
        busy = heldInput::waiting() && QApplication::overrideCursor()
            && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        pressThroughAccessibility(button);
    });
    auto same = platform.sameBytes(folder.filePath(QStringLiteral("a.map")).toStdString(),
                                   folder.filePath(QStringLiteral("b.map")).toStdString());
    ASSERT_TRUE(same) << same.reason();
    EXPECT_TRUE(*same);
    EXPECT_TRUE(busy) << "the events were not handled during the comparison, or without the busy indication";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor stays after the comparison";
    EXPECT_TRUE(log.waitingWhenClicked.empty()) << "a held press ran during the comparison";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.waitingWhenClicked.empty(); }, 1000));
    EXPECT_EQ(log.waitingWhenClicked, std::vector<bool>{false});
}

} // namespace
} // namespace ozo::testing
