/*
 * Installs, once per program, an accessibility factory that Qt consults for each object. describe
 * gives ButtonPlus and QComboBox descriptions of their own, gives the program's top-level widgets
 * a window or dialog role, and returns nullptr for everything else so that Qt's defaults apply.
 * The button and drop-down actions go through heldInput::runQueued, so the accessibility call
 * returns before the click or the pop-up happens. Each queued step checks its control again when
 * it runs.
 */
#include "gui/common/AccessibleControls.h"

#include "gui/common/ButtonPlus.h"
#include "platform/desktop/HeldInput.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace ozo::accessibility {

namespace {

class AccessibleButtonPlus : public QAccessibleWidget {
public:
    explicit AccessibleButtonPlus(ButtonPlus* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A name set on the widget wins; otherwise the caption is used without its '&'
            // markers, so "E&xit" is read as "Exit".
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = button()->text().remove(QLatin1Char('&'));
            return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        // Follows isDown, so a button held down by the mouse reads as pressed even when it is not
        // checkable.
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action != QAccessibleActionInterface::pressAction() || !widget()->isEnabled())
            return;
        // The caller (a screen reader over the accessibility bus) gets its
        // answer before the click's step runs.
        ButtonPlus* pressed = button();
        heldInput::runQueued(pressed, [pressed] {
            // Checked again when the queued step runs, because the button may have been disabled
            // between the request and the click.
            if (pressed->isEnabled())
                pressed->click();
        });
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ButtonPlus* button() const { return static_cast<ButtonPlus*>(widget()); }
};

class AccessibleDropDown : public QAccessibleWidget {
public:
    explicit AccessibleDropDown(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // There is no fallback to the chosen entry: a list without an accessible name reports
            // an empty name.
            return widget()->accessibleName();
        case QAccessible::Value:
            return dropDown()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The list of entries is the one child, as Qt shows it.
    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        // Only index 0 exists, and it is the pop-up view, whose interface Qt builds; any other
        // index gives nullptr.
        return index == 0 ? QAccessible::queryAccessibleInterface(dropDown()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == dropDown()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
    }

    void doAction(const QString& action) override
    {
        // Both offered actions do the same thing: each one toggles the pop-up, opening it when
        // hidden and closing it when shown.
        if (!actionNames().contains(action) || !widget()->isEnabled())
            return;
        QComboBox* list = dropDown();
        heldInput::runQueued(list, [list] {
            if (list->view()->isVisible())
                list->hidePopup();
            else if (list->isEnabled())
                list->showPopup();
        });
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* dropDown() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* describe(const QString& className, QObject* object)
{
    if (className == QLatin1String(ButtonPlus::staticMetaObject.className()))
        if (auto* button = qobject_cast<ButtonPlus*>(object))
            return new AccessibleButtonPlus(button);
    if (className == QLatin1String(QComboBox::staticMetaObject.className()))
        if (auto* list = qobject_cast<QComboBox*>(object))
            return new AccessibleDropDown(list);
    // The program's own windows (Qt would call a plain widget window a mere
    // area of the screen).
    if (object->isWidgetType() && className.startsWith(QLatin1String("ozo::"))) {
        auto* widget = static_cast<QWidget*>(object);
        // Only top-level widgets get a role here; child widgets of the program's own classes still
        // fall through to nullptr and Qt's defaults. A window built with Qt::Dialog
        // (setupFixedWindow's Dialog kind) gets the Dialog role.
        if (widget->isWindow())
            return new QAccessibleWidget(widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog
                                                                                    : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void describeControls()
{
    // A function-local static runs the lambda a single time, so the factory is installed once
    // however many controls call this.
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

} // namespace ozo::accessibility
