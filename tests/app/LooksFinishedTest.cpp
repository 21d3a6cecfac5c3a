// Every window looks finished on the platform it runs on: each caption of a
// label, button or check box fits its rectangle, no control's font falls back
// to a face it did not ask for (under Wine without Windows' fonts, a serif
// one), and no picture is missing. Run with the real platform plugin (the
// "windows" plugin under Wine) and at several text sizes.
#include "app/CE.h"
#include "app/Form1.h"
#include "app/frmSplash.h"
#include "app/Startup.h"
#include "gui/common/ButtonPlus.h"
#include "support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

namespace ozo::testing {
namespace {

// Faces with serifs or of another purpose that a fallback can land on.
bool isSerifOrSymbolFace(const QString& family)
{
    const QString f = family.toLower();
    if (f.contains(QLatin1String("sans")))
        return false;
    for (const char* mark : {"serif", "times", "roman", "georgia", "math", "symbol", "wingding", "webding", "marlett"})
        if (f.contains(QLatin1String(mark)))
            return true;
    return false;
}

std::string describe(const QWidget& w)
{
    return (w.window()->objectName() + QLatin1Char('.') + w.objectName()).toStdString();
}

void expectFontIsItsOwn(const QWidget& w)
{
    const QFontInfo used = w.fontInfo();
    const QStringList asked = w.font().families().isEmpty() ? QStringList{w.font().family()} : w.font().families();
    EXPECT_FALSE(used.family().isEmpty()) << describe(w) << ": no font could be loaded";
    EXPECT_FALSE(isSerifOrSymbolFace(used.family()))
        << describe(w) << ": its font resolves to " << used.family().toStdString();
    EXPECT_TRUE(asked.contains(used.family(), Qt::CaseInsensitive))
        << describe(w) << ": asked for " << asked.join(QLatin1String(", ")).toStdString() << ", got "
        << used.family().toStdString();
}

void expectCaptionFits(const QWidget& w)
{
    if (auto* button = qobject_cast<const ButtonPlus*>(&w)) {
        if (button->text().isEmpty())
            return;
        // Across, the caption keeps to its area; up and down, a line may
        // reach into the margin but not past the button's edge.
        const QRect area = button->captionArea(), needs = button->captionNeeds();
        const QRect face = button->rect().adjusted(1, 1, -1, -1);
        EXPECT_TRUE(needs.left() >= area.left() && needs.right() <= area.right() && needs.top() >= face.top()
                    && needs.bottom() <= face.bottom())
            << describe(w) << ": \"" << button->text().toStdString() << "\" needs " << needs.width() << "x"
            << needs.height() << " at " << needs.x() << "," << needs.y() << " in " << area.width() << "x"
            << area.height() << " at " << area.x() << "," << area.y();
    } else if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty())
            return;
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << describe(w) << ": \"" << label->text().toStdString() << "\" is cut off";
        } else {
            const QSize needs = label->sizeHint();
            EXPECT_TRUE(needs.width() <= label->width() && needs.height() <= label->height())
                << describe(w) << ": \"" << label->text().toStdString() << "\" needs " << needs.width() << "x"
                << needs.height() << " in " << label->width() << "x" << label->height();
        }
    } else if (auto* box = qobject_cast<const QCheckBox*>(&w)) {
        if (!box->text().isEmpty())
            EXPECT_LE(box->sizeHint().width(), box->width()) << describe(w) << ": \"" << box->text().toStdString() << "\"";
    }
}

void expectPicturesPresent(const QWidget& w)
{
    if (auto* button = qobject_cast<const ButtonPlus*>(&w)) {
        if (button->look() != ButtonPlus::Look::Text)
            EXPECT_FALSE(button->icon().isNull()) << describe(w) << ": no picture";
    } else if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty())
            EXPECT_FALSE(label->pixmap().isNull()) << describe(w) << ": a label without text or picture";
    }
}

void expectLooksFinished(QWidget& window)
{
    SCOPED_TRACE(window.objectName().toStdString());
    ASSERT_TRUE(window.isVisible());
    if (!(window.windowFlags() & Qt::FramelessWindowHint))
        EXPECT_FALSE(window.windowIcon().isNull()) << "no window icon";
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        expectFontIsItsOwn(*w);
        expectCaptionFits(*w);
        expectPicturesPresent(*w);
    }
}

class LooksFinished : public WindowsTest {
protected:
    // As the program sets itself up: its icon and fonts.
    void SetUp() override
    {
        setUpApplication();
        setApplicationIcon();
    }

    QWidget* open(QWidget& owner, const char* buttonName, const char* windowName)
    {
        click(control<ButtonPlus>(owner, buttonName));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(windowName) && w->isVisible())
                return w;
        ADD_FAILURE() << buttonName << " opened no window " << windowName;
        return nullptr;
    }
};

TEST_F(LooksFinished, AtTheSystemsTextSize)
{
    // The text size that the display settings give, where the run names one.
    const QByteArray expected = qgetenv("OZO_EXPECTED_DPI");
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    if (!expected.isEmpty())
        EXPECT_EQ(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()), expected.toInt())
            << "the display's dots per inch did not take effect";

    frmSplash* splash = new frmSplash(*windows);
    splash->show();
    expectLooksFinished(*splash);
    splash->close();

    Form1& normal = form1();
    QApplication::processEvents();
    expectLooksFinished(normal);
    const struct {
        const char* button;
        const char* window;
    } fromNormalMode[] = {{"Command6", "frmppf"},   {"ButtonPlus5", "frmMakePPF"}, {"ButtonPlus6", "Save"},
                          {"ButtonPlus7", "frmSet"}, {"Command9", "Offsets"},      {"Command10", "Shorcuts"},
                          {"Command7", "frmAbout"}};
    for (const auto& c : fromNormalMode) {
        if (QWidget* w = open(normal, c.button, c.window)) {
            QApplication::processEvents();
            expectLooksFinished(*w);
            w->close();
        }
    }
    destroyClosedWindows();

    CE& ceMode = ce();
    QApplication::processEvents();
    expectLooksFinished(ceMode);
    if (QWidget* w = open(ceMode, "Command10", "CEShorcuts")) {
        QApplication::processEvents();
        expectLooksFinished(*w);
        w->close();
    }
    destroyClosedWindows();
}

} // namespace
} // namespace ozo::testing
