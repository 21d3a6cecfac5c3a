#include "gui/shortcuts/ToolButtons.h"

#include "gui/common/ButtonPlus.h"
#include "gui/common/Controls.h"
#include "gui/common/Icons.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace ozo::shortcuts {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Puts a frame's controls into the keyboard order of their reading order.
// Each step moves the next control right behind the one before it; the
// frame's controls are the last ones made, so they stay together at the end.
void orderByReading(QWidget& frame)
{
    std::vector<QWidget*> controls;
    for (QWidget* child : frame.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->focusPolicy() & Qt::TabFocus)
            controls.push_back(child);
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace

void makeToolButtons(QWidget& frame, MainWindow which, Platform& platform)
{
    for (const ToolButton& row : allToolButtons()) {
        if (row.window != which || text(row.frame) != frame.objectName())
            continue;
        const std::string name(row.name);
        ButtonPlus* button = row.picture
            ? controls::toolButton(&frame, name.c_str(), text(row.caption), icons::icon(*row.picture), row.place)
            : controls::button(&frame, name.c_str(), text(row.caption), ButtonPlus::Look::Text, row.place);
        QObject::connect(button, &QPushButton::clicked, &frame, [&platform, &row] { pressToolButton(platform, row); });
    }
    orderByReading(frame);
}

} // namespace ozo::shortcuts
