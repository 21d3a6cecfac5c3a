/*
 * Builds the About dialog from an icon, a title, a version line, credits, a disclaimer, an etched
 * separator and an OK button that closes it, all placed in twips. The constructor creates every
 * control but leaves the caption, title and version empty. Form_Load then fills them from the
 * program info. EtchedLine draws the separator as a grey line above a white one, one pixel lower.
 */
#include "gui/about/frmAbout.h"

#include "core/ProgramInfo.h"
#include "gui/common/Controls.h"
#include "gui/common/Fonts.h"
#include "gui/common/Icons.h"
#include "gui/common/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ozo {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    // Every label gets the standard font and takes its text as its accessible name. Callers
    // overwrite that name where the text is empty or not descriptive.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(fonts::standard());
    l->setAccessibleName(text);
    return l;
}

} // namespace

QString frmAbout::creditsText()
{
    return QStringLiteral("By Varnel.\n"
                          "Thanks to the Halo map-making community for their ideas and help.\n"
                          "Thanks to the Ozodeck contributors for the tool icons and some help.\n"
                          "Beta test : Tester-Alpha, Tester-Bravo, Tester-Charlie\n"
                          "Special thanks to the Ozodeck contributors for tutorials, help and ideas.\n"
                          "More help: the Tutorials folder beside the program.");
}

QString frmAbout::disclaimerText()
{
    return QStringLiteral("Warning:  I won't be responsable of any problems you can have using my program.\n"
                          "Hope it won't happen ;)\n"
                          "See readme for other things");
}

frmAbout::frmAbout(QWidget* owner) : QDialog(owner)
{
    // A fixed dialog border: no minimize or maximize button, no task-bar
    // entry. The caption is set at load.
    controls::setupFixedWindow(this, "frmAbout", QString(), 5730, 4410, controls::WindowKind::Dialog);
    // The dialog is not modal, so the owner window stays usable while it is open.
    setModal(false);

    picIcon = label(this, "picIcon", QString());
    const QSize iconSize = Twips::size(780, 780);
    // The pixmap is square, sized to the smaller pixel side of the 780-twip box and scaled by the
    // screen's device pixel ratio.
    picIcon->setPixmap(icons::pixmap(icons::Picture::Program, qMin(iconSize.width(), iconSize.height()),
                                     devicePixelRatioF()));
    Twips::place(picIcon, 120, 120, 780, 780);
    picIcon->setAccessibleName(QStringLiteral("Program icon"));

    lblTitle = label(this, "lblTitle", QString());
    QFont titleFont = fonts::standard();
    titleFont.setPointSizeF(10);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    Twips::place(lblTitle, 1050, 120, 4485, 240);

    lblVersion = label(this, "lblVersion", QString());
    Twips::place(lblVersion, 1080, 480, 4605, 225);

    lblDescription = label(this, "lblDescription", creditsText());
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // This black-text palette is reused for the disclaimer below.
    QPalette black = lblDescription->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblDescription->setPalette(black);
    lblDescription->setAccessibleName(QStringLiteral("Credits"));
    Twips::place(lblDescription, 120, 1200, 5445, 1845);

    Line1 = new EtchedLine(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    // The line spans 120 to 5684 twips plus one pixel and is two pixels high, one for each line
    // that EtchedLine paints.
    Line1->setGeometry(Twips::toPixels(120), Twips::toPixels(3240), Twips::toPixels(5684 - 120) + 1, 2);

    lblDisclaimer = label(this, "lblDisclaimer", disclaimerText());
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisclaimer->setPalette(black);
    lblDisclaimer->setAccessibleName(QStringLiteral("Disclaimer"));
    Twips::place(lblDisclaimer, 240, 3480, 3870, 825);

    // "Warning :" in red lies over the disclaimer's first word and hides it.
    Label1 = label(this, "Label1", QStringLiteral("Warning :"));
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(red);
    // The opaque background keeps the text beneath from showing through, and raise keeps this
    // label above the disclaimer in stacking order.
    Label1->setAutoFillBackground(true);
    Twips::placeSizedToContent(Label1, 240, 3480);
    Label1->raise();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(fonts::halo());
    cmdOK->setAccessibleName(QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter.
    cmdOK->setDefault(true);
    Twips::place(cmdOK, 4200, 3720, 1335, 375);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    setTabOrder(cmdOK, cmdOK);
    cmdOK->setFocus();
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(programTitle));
    lblVersion->setText(QString::fromStdString(versionText()));
    lblTitle->setText(QString::fromUtf8(programTitle));
    // The accessible names follow the new text, since label() set them from empty text at
    // construction.
    lblVersion->setAccessibleName(lblVersion->text());
    lblTitle->setAccessibleName(lblTitle->text());
}

void frmAbout::cmdOK_Click()
{
    close();
}

EtchedLine::EtchedLine(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QString());
}

void EtchedLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    // The white line ends one pixel sooner than the grey one.
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 1, width() - 2, 1);
}

} // namespace ozo
