#pragma once
// What the busy window shows during a wait, looked at every 20 ms by a timer
// (the wait keeps the event loop turning, so the timer fires meanwhile).
#include "platform/desktop/BusyWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

namespace ozo::testing {

// The busy window on the screen now, if any.
inline BusyWindow* shownBusyWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("busyWindow") && w->isVisible())
            return static_cast<BusyWindow*>(w);
    return nullptr;
}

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
