// A press through the accessibility interface answers at once and clicks
// right after, and one that arrives while the program waits for a command
// runs only once the wait is over, as a held mouse click does.
#include "gui/common/ButtonPlus.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/HeldInput.h"

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ozo::testing {
namespace {

// A command that ends by itself after a while.
class CommandThatTakesAWhile : public CommandHandle {
public:
    explicit CommandThatTakesAWhile(std::chrono::milliseconds length) : m_length(length) {}
    int wait() override
    {
        std::this_thread::sleep_for(m_length);
        return 0;
    }

private:
    std::chrono::milliseconds m_length;
};

void pressThroughAccessibility(QWidget& button)
{
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(described, nullptr);
    ASSERT_NE(described->actionInterface(), nullptr);
    described->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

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

} // namespace
} // namespace ozo::testing
