#include "app/MainWindows.h"

#include "app/CE.h"
#include "app/Form1.h"
#include "gui/about/frmAbout.h"

namespace ozo {

MainWindows::MainWindows(Platform& platform)
    : m_platform(platform), m_about([](QWidget* owner) { return new frmAbout(owner); })
{
}

MainWindows::~MainWindows() = default;

namespace {

// Brings a main window up in front.
void showInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

Form1& MainWindows::showNormalMode()
{
    if (!m_form1) {
        m_form1 = std::make_unique<Form1>(m_platform, *this);
        // Its window is made now, before its load step: whatever the
        // application is given from here on (the program's icon) is not
        // copied into it as it would be into a window made later.
        m_form1->winId();
        emit normalModeMade();
        m_form1->Form_Load();
    }
    showInFront(m_form1.get());
    return *m_form1;
}

void MainWindows::switchToCEMode()
{
    if (m_form1)
        m_form1->hide();
    if (!m_ce) {
        m_ce = std::make_unique<CE>(m_platform, *this);
        m_ce->Form_Load();
        emit ceModeLoaded();
    }
    showInFront(m_ce.get());
}

void MainWindows::switchToNormalMode()
{
    if (m_ce)
        m_ce->hide();
    showNormalMode();
}

frmAbout* MainWindows::openAbout(QWidget* owner)
{
    return m_about.open(owner);
}

} // namespace ozo
