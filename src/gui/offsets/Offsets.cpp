/*
 * Lays out a resizable window with a strip at the top, holding a list of map names, and a browser
 * below it for a map's offsets page. Choosing a name, by a change in the list or by pressing
 * Enter, asks offsets::pageAddress for the page and sends the browser there. When the browser
 * shows a page, including one reached by a link, the list is set to that page's map without
 * emitting signals, so the list and the browser never set each other off in a loop. Every resize
 * reruns the layout.
 */
#include "gui/offsets/Offsets.h"

#include "platform/desktop/NativeText.h"

#include "actions/offsets/OffsetsActions.h"
#include "gui/offsets/OffsetsBrowser.h"

#include "core/MapNames.h"
#include "core/OffsetsPage.h"
#include "gui/common/Controls.h"
#include "gui/common/Fonts.h"
#include "gui/common/Twips.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace ozo {

Offsets::Offsets(Platform& platform, QWidget* owner) : QWidget(owner, Qt::Window), m_platform(platform)
{
    setObjectName(QStringLiteral("Offsets"));
    setWindowTitle(QStringLiteral("Offsets"));
    setFont(fonts::standard());
    resize(Twips::size(10305, 6555));

    picAddress = new QWidget(this);
    picAddress->setObjectName(QStringLiteral("picAddress"));
    Twips::place(picAddress, 0, 0, 10305, 675);

    lblAddress = controls::label(picAddress, "lblAddress", QStringLiteral("Map Offsets :"), {45, 60, 3075, 255});

    cboAddress = new QComboBox(picAddress);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setFont(fonts::standard());
    cboAddress->setEditable(false);
    for (std::string_view map : offsetsMapNames())
        cboAddress->addItem(QString::fromUtf8(map.data(), static_cast<qsizetype>(map.size())));
    // Index -1 leaves nothing chosen, so no page is asked for until the user picks a map.
    cboAddress->setCurrentIndex(-1);
    cboAddress->setMaxVisibleItems(16);
    controls::nameByLabel(lblAddress, cboAddress);
    Twips::place(cboAddress, 45, 300, 3795, 315);
    // The filter catches Enter on the list; Enter on the entry already chosen changes no index, so
    // currentIndexChanged would never report it.
    cboAddress->installEventFilter(this);
    connect(cboAddress, &QComboBox::currentIndexChanged, this, &Offsets::cboAddress_Click);

    brwWebBrowser = new OffsetsBrowser(m_platform, this);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    brwWebBrowser->setAccessibleName(QStringLiteral("Offsets page"));
    Twips::place(brwWebBrowser, 0, 720, 5400, 4215);
    connect(brwWebBrowser, &OffsetsBrowser::pageShown, this, &Offsets::showPagesMap);
}

void Offsets::showPagesMap(const QString& file)
{
    // The list names the map of the page shown (a link may lead to another
    // map's page), or none for a page of no map; quietly: the page is shown.
    const std::string map = offsetsPageMapName(toNative(QFileInfo(file).fileName()));
    // An empty map name, or a name not in the list, gives -1 and clears the choice. The match
    // ignores case because Qt::MatchCaseSensitive is not given.
    const int index = map.empty() ? -1 : cboAddress->findText(fromNative(map), Qt::MatchFixedString);
    // With signals blocked, setCurrentIndex cannot call cboAddress_Click, which would navigate
    // again to the page just shown.
    const QSignalBlocker quiet(cboAddress);
    cboAddress->setCurrentIndex(index);
}

SecondaryWindow<Offsets>::Factory Offsets::factory(Platform& platform)
{
    // The platform is captured by reference, so it must outlive every window this factory makes.
    return [&platform](QWidget* owner) { return new Offsets(platform, owner); };
}

void Offsets::Form_Load()
{
    Form_Resize();
    // The list goes 50 twips in from the left and 15 twips below the label's bottom edge, once the
    // first layout has set its width.
    cboAddress->move(Twips::toPixels(50), lblAddress->y() + lblAddress->height() + Twips::toPixels(15));
}

void Offsets::Form_Resize()
{
    // The strip is docked to the top edge: it follows the window's width.
    picAddress->resize(width(), picAddress->height());

    const int margin = Twips::toPixels(100);
    const int listWidth = width() - margin;
    // Each early return also skips every later step. A window narrower than the margin leaves both
    // widths unchanged. A height with no room under the strip keeps the browser's old height,
    // although its width has already been set.
    if (listWidth < 0)
        return;
    cboAddress->resize(listWidth, cboAddress->height());
    const int browserWidth = width() - margin;
    if (browserWidth < 0)
        return;
    brwWebBrowser->resize(browserWidth, brwWebBrowser->height());
    const int browserHeight = height() - (picAddress->y() + picAddress->height()) - margin;
    if (browserHeight < 0)
        return;
    brwWebBrowser->resize(brwWebBrowser->width(), browserHeight);
}

void Offsets::cboAddress_Click()
{
    auto address = offsets::pageAddress(m_platform, toNative(cboAddress->currentText()));
    if (!address)
        return;
    // A name with no address does nothing. Only a failed navigation, for example to an address
    // that is not local, shows offsetsFailureMessage.
    if (!brwWebBrowser->navigate(fromNative(*address)))
        m_platform.showMessage(offsets::offsetsFailureMessage);
}

void Offsets::cboAddress_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        cboAddress_Click();
}

void Offsets::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool Offsets::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboAddress && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cboAddress_KeyPress(13);
            // Returning true stops the list from handling the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ozo
