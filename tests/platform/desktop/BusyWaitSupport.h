#pragma once
// What the tests of waits share: a command that takes a while, a window
// that is active when the wait begins, and a watch on what the busy window
// shows during a wait.
#include "platform/Platform.h"
#include "platform/desktop/BusyWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace ozo::testing {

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

// Shows the window and makes it the active one; false when it does not
// become active.
inline bool showActive(QWidget& window)
{
    window.setWindowTitle(QStringLiteral("Ozodeck"));
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// The busy window on the screen now, if any.
inline BusyWindow* shownBusyWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("busyWindow") && w->isVisible())
            return static_cast<BusyWindow*>(w);
    return nullptr;
}

// Presses the button as a screen reader does, through the accessibility
// interface.
inline void pressThroughAccessibility(QWidget& button)
{
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(described, nullptr);
    ASSERT_NE(described->actionInterface(), nullptr);
    described->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// What the busy window shows, looked at every 20 ms by a timer (a wait
// keeps the event loop turning, so the timer fires meanwhile).
class BusyWindowWatch {
public:
    QStringList doing;   // each text seen, in order
    QStringList amounts; // each amount seen, in order
    QSet<int> barValues; // -1: the bar ran without an amount
    int firstSeenMs = -1; // since the watch began; -1: never seen
    bool modal = false;
    bool noCloseButton = false;
    QString caption;
    QPointer<QWidget> parent;
    QPoint offCentre; // from its parent's centre to its own, when first seen

    // Watches from now on, until the watch is gone.
    BusyWindowWatch()
    {
        m_started.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }

private:
    void look()
    {
        BusyWindow* busy = shownBusyWindow();
        if (!busy)
            return;
        if (firstSeenMs < 0) {
            firstSeenMs = static_cast<int>(m_started.elapsed());
            modal = busy->isModal();
            noCloseButton = !(busy->windowFlags() & Qt::WindowCloseButtonHint);
            caption = busy->windowTitle();
            parent = busy->parentWidget();
            if (parent)
                offCentre = busy->frameGeometry().center() - parent->frameGeometry().center();
        }
        auto* doingLabel = busy->findChild<QLabel*>(QStringLiteral("doing"));
        auto* amount = busy->findChild<QLabel*>(QStringLiteral("amount"));
        auto* bar = busy->findChild<QProgressBar*>(QStringLiteral("progress"));
        if (doingLabel && !doing.contains(doingLabel->text()))
            doing << doingLabel->text();
        if (amount && !amount->text().isEmpty() && !amounts.contains(amount->text()))
            amounts << amount->text();
        if (bar)
            barValues.insert(bar->maximum() == 0 ? -1 : bar->value());
    }

    QElapsedTimer m_started;
    QTimer m_timer;
};

} // namespace ozo::testing
