#include "platform/desktop/BusyWindow.h"

#include "core/ProgramInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ozo {

namespace {

// Sizes in twips (1440 to the inch), as the program's other fixed windows
// are laid out.
constexpr int textWidth = 4800;
constexpr int margin = 180;
constexpr int gap = 90;
constexpr int barHeight = 285;
// The bar's steps: fine enough for a smooth bar, small enough for an int.
constexpr int barSteps = 1000;

int pixels(int twips, int dpi)
{
    return (twips * dpi + 720) / 1440;
}

} // namespace

BusyWindow::BusyWindow(QWidget* owner, const QString& doing, bool counts)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_counts(counts)
{
    setObjectName(QStringLiteral("busyWindow"));
    setWindowTitle(QString::fromUtf8(programTitle));
    setModal(true);
    // The program's font, as its other windows have it.
    setFont(QApplication::font());
    const int dpi = logicalDpiY();
    const int width = pixels(textWidth, dpi);

    m_doing = new QLabel(doing, this);
    m_doing->setObjectName(QStringLiteral("doing"));
    m_doing->setTextFormat(Qt::PlainText);
    m_doing->setWordWrap(true);
    m_doing->setFixedWidth(width);
    m_doing->setFixedHeight(m_doing->heightForWidth(width));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->setTextVisible(false);
    m_bar->setFixedSize(width, pixels(barHeight, dpi));
    m_bar->setRange(0, 0); // nothing known yet: the bar runs without an amount
    m_bar->setAccessibleName(doing);
    m_bar->setFocusPolicy(Qt::NoFocus);

    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setTextFormat(Qt::PlainText);
    m_amount->setFixedWidth(width);
    m_amount->setFixedHeight(m_amount->fontMetrics().height() + 2);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const int around = pixels(margin, dpi);
    layout->setContentsMargins(around, around, around, around);
    layout->setSpacing(pixels(gap, dpi));
    layout->addWidget(m_doing);
    layout->addWidget(m_bar);
    layout->addWidget(m_amount);
}

QString BusyWindow::amountText(WorkProgress progress, bool counts)
{
    if (counts)
        return QStringLiteral("%1 of %2 done").arg(progress.done).arg(progress.total);
    return QStringLiteral("%1% done").arg(progressPercent(progress));
}

void BusyWindow::showProgress(const std::optional<WorkProgress>& progress)
{
    if (!progress)
        return;
    const int value = progress->total == 0
        ? barSteps
        : static_cast<int>(static_cast<long double>(std::min(progress->done, progress->total)) * barSteps
                           / static_cast<long double>(progress->total));
    m_bar->setRange(0, barSteps);
    m_bar->setValue(value);
    const QString amount = amountText(*progress, m_counts);
    if (amount != m_amount->text()) {
        m_amount->setText(amount);
        m_bar->setAccessibleDescription(amount);
    }
}

void BusyWindow::showCentred()
{
    // Before the first show the frame is not known: the owner's frame
    // margins stand in for it, and once shown it is centred by its own.
    centreOnOwner();
    show();
    centreOnOwner();
}

void BusyWindow::centreOnOwner()
{
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    QSize frame = frameGeometry().size();
    if (frame == size())
        frame += owner->frameGeometry().size() - owner->size();
    move(owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void BusyWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace ozo
