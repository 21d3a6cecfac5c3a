// Start-up: the splash shows, gives the version, brings up the Normal Mode
// window and is gone.
#include "app/Form1.h"
#include "app/Startup.h"
#include "app/frmSplash.h"
#include "gui/common/Twips.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>

namespace ozo::testing {
namespace {

// Notes the order in which windows show, and what the splash's version
// label read when the Normal Mode window showed.
class ShowRecorder : public QObject {
public:
    ShowRecorder() { qApp->installEventFilter(this); }
    ~ShowRecorder() override { qApp->removeEventFilter(this); }

    QStringList shown;
    QString versionWhenForm1Showed;
    bool splashVisibleWhenForm1Showed = false;
    QPointer<frmSplash> splash;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow()) {
            shown << widget->objectName();
            if (widget->objectName() == QLatin1String("Form1") && splash) {
                versionWhenForm1Showed = control<QLabel>(*splash, "lblVersion")->text();
                splashVisibleWhenForm1Showed = splash->isVisible();
            }
        }
        return false;
    }
};

using StartupTest = WindowsTest;

TEST_F(StartupTest, SplashThenNormalModeAndNoSplashLeft)
{
    ShowRecorder recorder;
    auto* splash = new frmSplash(*windows);
    recorder.splash = splash;
    QPointer<frmSplash> watch = splash;
    EXPECT_EQ(control<QLabel>(*splash, "lblVersion")->text(), "Version");

    splash->Form_Load();

    EXPECT_EQ(recorder.shown, (QStringList{"frmSplash", "Form1"}));
    EXPECT_TRUE(recorder.splashVisibleWhenForm1Showed);
    EXPECT_EQ(recorder.versionWhenForm1Showed, "Version 2.0.0");
    ASSERT_NE(windows->normalModeWindow(), nullptr);
    EXPECT_TRUE(windows->normalModeWindow()->isVisible());
    EXPECT_EQ(windows->ceModeWindow(), nullptr);

    destroyClosedWindows();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(countWindows("ozo::frmSplash"), 0);
    EXPECT_TRUE(platform.events.empty());
}

TEST_F(StartupTest, TheVersionStandsRightAlignedAtTheLogosLowerRight)
{
    frmSplash splash(*windows);
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.Form_Load();
    const QLabel* version = control<QLabel>(splash, "lblVersion");
    EXPECT_EQ(version->text(), "Version 2.0.0");
    // Sized to its text, it grows leftwards from its right edge.
    EXPECT_EQ(version->x() + version->width(), Twips::toPixels(6000 + 885));
    EXPECT_EQ(version->y(), Twips::toPixels(3600));
    EXPECT_GE(version->width(), version->sizeHint().width());
    EXPECT_EQ(version->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QFont font = version->font();
    expectFontAsksFor(font, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12);
    EXPECT_TRUE(font.bold());
}

TEST_F(StartupTest, TheSplashHasNoTitleBarAndNoTaskBarEntry)
{
    frmSplash splash(*windows);
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(splash.windowType(), Qt::SplashScreen);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.size(), Twips::size(7380, 4245));
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
}

// Notes, for each message, whether the application had its icon by then.
class IconAtMessages : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    std::vector<bool> iconSet;

    void showMessage(const std::string& text) override
    {
        iconSet.push_back(!QApplication::windowIcon().isNull());
        FakePlatform::showMessage(text);
    }
};

// The program's icon reaches the application only once the splash and the
// Normal Mode window have their own windows (each has an icon of its own),
// and before the Normal Mode window's load step can show a message: here the
// game folder is read-only, so that step speaks.
TEST(StartWindows, TheProgramsIconComesOnceTheFirstWindowsAreMadeAndBeforeAnyMessage)
{
    QApplication::setWindowIcon(QIcon());
    IconAtMessages platform(installedFolder);
    platform.addFolder(installedFolder);
    platform.addFolder(std::string(installedFolder) + "\\RapidSwitch");
    platform.readOnlyFolders.insert(installedFolder);
    MainWindows windows(platform);
    QSignalSpy made(&windows, &MainWindows::normalModeMade);
    bool iconSetWhenMade = true, windowsMadeBeforeIcon = false;
    QObject::connect(&windows, &MainWindows::normalModeMade, [&] {
        iconSetWhenMade = !QApplication::windowIcon().isNull();
        bool splashMade = false;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmSplash*>(window))
                splashMade = window->testAttribute(Qt::WA_WState_Created) && !window->windowIcon().isNull();
        const Form1* form1 = windows.normalModeWindow();
        windowsMadeBeforeIcon = splashMade && form1 && form1->testAttribute(Qt::WA_WState_Created)
            && !form1->windowIcon().isNull();
    });

    startWindows(windows);

    EXPECT_FALSE(iconSetWhenMade);
    EXPECT_TRUE(windowsMadeBeforeIcon);
    ASSERT_EQ(platform.iconSet.size(), 1u);
    EXPECT_TRUE(platform.iconSet[0]);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    ASSERT_NE(windows.normalModeWindow(), nullptr);
    EXPECT_TRUE(windows.normalModeWindow()->isVisible());

    // Only once: the mode switch back does not make the window again.
    windows.switchToCEMode();
    windows.switchToNormalMode();
    EXPECT_EQ(made.count(), 1);
    destroyClosedWindows();
}


// Start-up puts back a stock map that an interrupted "Set" left aside, once,
// before the player can press anything.
TEST(StartWindows, AStockMapKeptAsideIsPutBackAtStartUp)
{
    FakePlatform platform(installedFolder);
    platform.addFolder(std::string(installedFolder) + "\\RapidSwitch");
    platform.addFile("C:\\Games\\Halo\\maps\\wizard.map.ozo-aside", "stock wizard");
    MainWindows windows(platform);
    startWindows(windows);
    EXPECT_EQ(platform.fileBytes("C:\\Games\\Halo\\maps\\wizard.map"), "stock wizard");
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_NE(platform.messages()[0].find("wizard.map was missing: it has been put back from wizard.map.ozo-aside."),
              std::string::npos)
        << platform.messages()[0];
    windows.switchToCEMode();
    windows.switchToNormalMode();
    const auto messages = platform.messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("ozo-aside") != std::string::npos; }),
              1)
        << "once a run";
    destroyClosedWindows();
}

} // namespace
} // namespace ozo::testing
