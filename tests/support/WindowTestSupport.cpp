/*
 * Supplies the window fixture's teardown and its lazily opened CE window, plus helpers that run
 * deferred deletions, count visible top-level windows of a class and click a button at its centre.
 */
#include "support/WindowTestSupport.h"

#include "app/CE.h"
#include "app/Form1.h"

#include <QApplication>
#include <QTest>

namespace ozo::testing {

WindowsTest::~WindowsTest()
{
    // The windows go first, so that deletions they post while closing are delivered by the next
    // call before the test ends.
    windows.reset();
    destroyClosedWindows();
}

CE& WindowsTest::ce()
{
    if (!windows->ceModeWindow()) {
        form1();
        windows->switchToCEMode();
    }
    return *windows->ceModeWindow();
}

void destroyClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int countWindows(const char* className)
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits(className) && window->isVisible())
            ++count;
    return count;
}

void click(QWidget* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

} // namespace ozo::testing
