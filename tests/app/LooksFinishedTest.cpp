// Every window looks finished on the platform it runs on: each caption of a
// label, button or check box fits its rectangle and every letter of it is
// drawn, no two labels with text cover each other (but the About box's red
// "Warning :", which hides exactly the disclaimer's first word), no
// control's font falls back to a face it did not ask for (under Wine without
// Windows' fonts, a serif one), no picture is missing, and what the splash
// shows on the screen while the program starts is its version. Run with the real platform plugin (the
// "windows" plugin under Wine) and at several text sizes; with
// OZO_LOOKS_PICTURES naming a folder, the screen's picture of each window
// checked is saved there as <window>.png, for a look.
#include "app/CE.h"
#include "app/Form1.h"
#include "app/frmSplash.h"
#include "app/Startup.h"
#include "core/ProgramInfo.h"
#include "gui/common/ButtonPlus.h"
#include "platform/desktop/BusyWindow.h"
#include "support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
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
        if (!box->text().isEmpty()) {
            EXPECT_LE(box->sizeHint().width(), box->width()) << describe(w) << ": \"" << box->text().toStdString() << "\"";
        }
    }
}

void expectPicturesPresent(const QWidget& w)
{
    if (auto* button = qobject_cast<const ButtonPlus*>(&w)) {
        if (button->look() != ButtonPlus::Look::Text) {
            EXPECT_FALSE(button->icon().isNull()) << describe(w) << ": no picture";
        }
    } else if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty()) {
            EXPECT_FALSE(label->pixmap().isNull()) << describe(w) << ": a label without text or picture";
        }
    }
}

// A label laid over the start of another label's text on purpose, to hide
// its first word ("Warning:") under its own text in another colour.
struct Cover {
    const char* window;
    const char* cover;
    const char* covered;
    const char* word;
};
constexpr Cover covers[] = {{"frmAbout", "Label1", "lblDisclaimer", "Warning:"}};

const Cover* coverOf(const QLabel& a, const QLabel& b)
{
    for (const Cover& c : covers)
        if (a.window()->objectName() == QLatin1String(c.window) && a.objectName() == QLatin1String(c.cover)
            && b.objectName() == QLatin1String(c.covered))
            return &c;
    return nullptr;
}

// The pixels of a picture that hold ink: clearly darker than the
// background (the text checked is black).
QImage inkOf(const QImage& picture)
{
    QImage ink(picture.size(), QImage::Format_Mono);
    ink.fill(0);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(rgb.pixel(x, y)) < 160)
                ink.setPixel(x, y, 1);
    return ink;
}

int inkPixels(const QImage& ink)
{
    int count = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            count += ink.pixelIndex(x, y);
    return count;
}

// Whether a letter leaves ink in a font, drawn as a label draws it (black
// on the window's colour); asked once for each font and letter.
bool letterLeavesInk(const QFont& font, QChar letter)
{
    static QHash<QString, bool> known;
    const QString key = font.key() + QLatin1Char('|') + letter;
    auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    QLabel probe{QString(letter)};
    probe.setFont(font);
    probe.adjustSize();
    const bool leaves = inkPixels(inkOf(probe.grab().toImage())) > 0;
    known.insert(key, leaves);
    return leaves;
}

// Every letter of a caption is drawn: in the control's font each one leaves
// ink. (A font engine may drop the one-pixel strokes of a small font's
// glyphs, and a letter such as a capital "I" is then missing in the window.)
void expectEveryLetterDrawn(const QWidget& w)
{
    QString text;
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        text = button->text();
    } else if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return;
        text = label->text();
    }
    QString missing;
    for (const QChar letter : text) {
        if (letter.isSpace() || !letter.isPrint() || letter == QLatin1Char('&') || missing.contains(letter))
            continue;
        if (!letterLeavesInk(w.font(), letter))
            missing += letter;
    }
    EXPECT_TRUE(missing.isEmpty()) << describe(w) << ": \"" << text.toStdString() << "\" shows without \""
                                   << missing.toStdString() << "\" in " << w.fontInfo().family().toStdString()
                                   << " at " << w.fontInfo().pixelSize() << " pixels";
}

// A label's own picture with another text in its place, as it draws it.
QImage pictureWithText(const QLabel& label, const QString& text)
{
    QLabel probe(text);
    probe.setFont(label.font());
    probe.setPalette(label.palette());
    probe.setAlignment(label.alignment());
    probe.setWordWrap(label.wordWrap());
    probe.setMargin(label.margin());
    probe.setIndent(label.indent());
    probe.setContentsMargins(label.contentsMargins());
    probe.resize(label.size());
    return probe.grab().toImage();
}

// The cover hides its word whole, and nothing else: as the covered label
// draws itself, every pixel of the word's ink lies under the cover, and no
// other ink of its text does (the next word, the second line).
void expectCoversItsWordOnly(const QLabel& cover, const QLabel& covered, const QString& word)
{
    const std::string what = describe(cover) + " over the \"" + word.toStdString() + "\" of " + describe(covered);
    ASSERT_TRUE(covered.text().startsWith(word)) << what << ": the text starts otherwise";
    const QImage whole = const_cast<QLabel&>(covered).grab().toImage(), wordAlone = pictureWithText(covered, word);
    ASSERT_EQ(whole.size(), wordAlone.size());
    const qreal ratio = whole.devicePixelRatio();
    const QImage allInk = inkOf(whole), wordInk = inkOf(wordAlone);
    // The cover's rectangle in the covered label's pixels.
    const QRectF under = QRectF(QRectF(cover.geometry()).translated(-QPointF(covered.pos())).topLeft() * ratio,
                                QSizeF(cover.size()) * ratio);
    int wordPixels = 0, wordShown = 0, otherHidden = 0;
    QRect shownAt, hiddenAt;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const bool inside = under.contains(QPointF(x + 0.5, y + 0.5));
            if (wordInk.pixelIndex(x, y)) {
                ++wordPixels;
                if (!inside) {
                    ++wordShown;
                    shownAt |= QRect(x, y, 1, 1);
                }
            } else if (allInk.pixelIndex(x, y) && inside) {
                ++otherHidden;
                hiddenAt |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(wordPixels, 0) << what << ": the word draws no ink";
    EXPECT_EQ(wordShown, 0) << what << ": " << wordShown << " pixels of the word show beside the cover, within "
                            << shownAt.x() << "," << shownAt.y() << " " << shownAt.width() << "x" << shownAt.height()
                            << " (device pixels of the covered label; the cover stands at " << under.x() << ","
                            << under.y() << " " << under.width() << "x" << under.height() << ")";
    EXPECT_EQ(otherHidden, 0) << what << ": it hides " << otherHidden << " pixels of other text, within "
                              << hiddenAt.x() << "," << hiddenAt.y() << " " << hiddenAt.width() << "x"
                              << hiddenAt.height() << " (device pixels of the covered label; the cover stands at "
                              << under.x() << "," << under.y() << " " << under.width() << "x" << under.height()
                              << ")";
}

// No two labels with text of one parent cover each other, but the covers
// named above, which must hide exactly their word.
void expectLabelsApart(QWidget& window)
{
    QList<QLabel*> labels;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisibleTo(&window) && !l->text().isEmpty() && !l->objectName().isEmpty())
            labels << l;
    for (QLabel* a : labels) {
        for (QLabel* b : labels) {
            if (a == b || a->parentWidget() != b->parentWidget())
                continue;
            if (const Cover* c = coverOf(*a, *b)) {
                expectCoversItsWordOnly(*a, *b, QString::fromLatin1(c->word));
            } else if (!coverOf(*b, *a) && a->objectName() < b->objectName()) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << describe(*a) << " \"" << a->text().toStdString() << "\" overlaps " << describe(*b) << " \""
                    << b->text().toStdString() << "\"";
            }
        }
    }
    for (const Cover& c : covers) {
        if (window.objectName() == QLatin1String(c.window)) {
            auto* cover = window.findChild<QLabel*>(QLatin1String(c.cover));
            EXPECT_TRUE(cover && cover->isVisibleTo(&window)) << c.window << "." << c.cover << " is not shown";
        }
    }
}

// What the screen shows of an area of a widget (under Wine, what the
// display holds, not the program's own picture of the window).
QImage screenPicture(const QWidget& widget, const QRect& area)
{
    QScreen* screen = widget.screen();
    if (!screen)
        return {};
    const QPoint topLeft = widget.mapToGlobal(area.topLeft()) - screen->geometry().topLeft();
    return screen->grabWindow(0, topLeft.x(), topLeft.y(), area.width(), area.height()).toImage();
}

void savePictureForALook(const QImage& picture, const QString& name)
{
    const QString folder = qEnvironmentVariable("OZO_LOOKS_PICTURES");
    if (folder.isEmpty() || picture.isNull())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))))
        << "could not save the picture of " << name.toStdString() << " in " << folder.toStdString();
}

// The share of pixels of two pictures of the same size that differ by more
// than a little in some colour, the second laid over the first at an offset
// of at most one pixel each way (at a fractional scale, the screen's picture
// of an area and the window's own picture of it may round to neighbouring
// pixels): the least share of these offsets.
double shareOfDifferentPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.isNull() || x.size() != y.size() || x.width() < 3 || x.height() < 3)
        return 1.0;
    double least = 1.0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            qint64 different = 0, compared = 0;
            for (int row = 1; row < x.height() - 1; ++row) {
                for (int column = 1; column < x.width() - 1; ++column) {
                    const QRgb p = x.pixel(column, row), q = y.pixel(column + dx, row + dy);
                    ++compared;
                    if (qAbs(qRed(p) - qRed(q)) > 40 || qAbs(qGreen(p) - qGreen(q)) > 40
                        || qAbs(qBlue(p) - qBlue(q)) > 40)
                        ++different;
                }
            }
            least = qMin(least, double(different) / double(compared));
        }
    }
    return least;
}

void expectLooksFinished(QWidget& window)
{
    SCOPED_TRACE(window.objectName().toStdString());
    ASSERT_TRUE(window.isVisible());
    if (!(window.windowFlags() & Qt::FramelessWindowHint)) {
        EXPECT_FALSE(window.windowIcon().isNull()) << "no window icon";
    }
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        expectFontIsItsOwn(*w);
        expectCaptionFits(*w);
        expectEveryLetterDrawn(*w);
        expectPicturesPresent(*w);
    }
    expectLabelsApart(window);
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
    if (!expected.isEmpty()) {
        EXPECT_EQ(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()), expected.toInt())
            << "the display's dots per inch did not take effect";
    }

    // The splash as start-up leaves it while the Normal Mode window loads:
    // with its version.
    frmSplash* splash = new frmSplash(*windows);
    QPointer<frmSplash> splashLeft = splash;
    bool splashChecked = false;
    const QMetaObject::Connection whileLoading = QObject::connect(windows.get(), &MainWindows::normalModeMade, [&] {
        if (!splashLeft)
            return;
        splashChecked = true;
        expectLooksFinished(*splash);
    });
    splash->Form_Load();
    QObject::disconnect(whileLoading);
    EXPECT_TRUE(splashChecked) << "the Normal Mode window was made without the splash";
    destroyClosedWindows();

    Form1& normal = form1();
    QApplication::processEvents();
    expectLooksFinished(normal);
    savePictureForALook(screenPicture(normal, normal.rect()), QStringLiteral("Form1"));
    {
        // The busy window over it, with words long enough to wrap and a count.
        BusyWindow busy(&normal,
                        QStringLiteral("Making my bloodgulch mod.ppf from my bloodgulch.map and the backup copy of "
                                       "bloodgulch.map"),
                        true);
        busy.showProgress(WorkProgress{13, 17});
        busy.show();
        QApplication::processEvents();
        expectLooksFinished(busy);
        savePictureForALook(screenPicture(busy, busy.rect()), QStringLiteral("busyWindow"));
    }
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
            savePictureForALook(screenPicture(*w, w->rect()), QString::fromLatin1(c.window));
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

TEST_F(LooksFinished, SplashShowsItsVersionOnTheScreenWhileTheProgramLoads)
{
    // The only frames of the splash a player sees are those on the screen
    // while the Normal Mode window loads, when the program gives the window
    // system no turn: the screen must show the splash with its version, not
    // the frame from before the version was set ("Version" alone). The
    // screen's picture of the label's area is compared with the window's own
    // pictures of both frames (the two differ a little at fractional scales
    // even where the right frame shows): it must be much nearer the first.
    auto* splash = new frmSplash(*windows);
    QPointer<frmSplash> splashLeft = splash;
    QImage shown, withVersion, withoutNumber;
    const QMetaObject::Connection whileLoading = QObject::connect(windows.get(), &MainWindows::normalModeMade, [&] {
        if (!splashLeft)
            return;
        auto* version = control<QLabel>(*splash, "lblVersion");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), QString::fromStdString(versionText()));
        const QRect area(version->mapTo(splash, QPoint(0, 0)), version->size());
        shown = screenPicture(*splash, area);
        withVersion = splash->grab(area).toImage();
        savePictureForALook(screenPicture(*splash, splash->rect()), QStringLiteral("frmSplash"));
        // The frame before: the label as made, right-aligned at the same edge.
        const QString text = version->text();
        const QRect place = version->geometry();
        version->setText(QStringLiteral("Version"));
        version->adjustSize();
        version->move(place.x() + place.width() - version->width(), place.y());
        withoutNumber = splash->grab(area).toImage();
        version->setText(text);
        version->setGeometry(place);
    });
    splash->Form_Load();
    QObject::disconnect(whileLoading);
    destroyClosedWindows();

    ASSERT_FALSE(withVersion.isNull()) << "the Normal Mode window was made without the splash";
    ASSERT_FALSE(shown.isNull()) << "no picture of the screen";
    savePictureForALook(shown, QStringLiteral("frmSplash-version-on-screen"));
    ASSERT_EQ(shown.size(), withVersion.size());
    const double fromVersion = shareOfDifferentPixels(shown, withVersion);
    const double fromBare = shareOfDifferentPixels(shown, withoutNumber);
    EXPECT_LT(fromVersion * 3, fromBare)
        << "the screen does not show the splash's version (\"" << versionText() << "\"): its picture of the label "
        << "differs from the frame with it in " << fromVersion * 100 << "% of the pixels, from the frame with "
        << "\"Version\" alone in " << fromBare * 100 << "%";
}

} // namespace
} // namespace ozo::testing
