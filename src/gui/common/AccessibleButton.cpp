/*
 * Installs, once, an accessibility factory that Qt consults for each object. describe answers only
 * for ButtonPlus and returns nullptr for every other class, which leaves those to Qt's defaults.
 * The description it builds names the button, reports its checkable, checked and pressed states,
 * and offers a single Press action that clicks the button at once.
 */
#include "gui/common/AccessibleButton.h"

#include "gui/common/ButtonPlus.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ozo::accessibility {

namespace {

class AccessibleButtonPlus : public QAccessibleWidget {
public:
    explicit AccessibleButtonPlus(ButtonPlus* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // An accessible name set on the widget wins; otherwise the caption is used with its
            // '&' access-key markers removed, so "&Play" is read as "Play".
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
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }

    void doAction(const QString& action) override
    {
        // The click runs synchronously, so the caller waits while the button's handler runs; a
        // press on a disabled button is ignored.
        if (action == QAccessibleActionInterface::pressAction() && widget()->isEnabled())
            button()->click();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ButtonPlus* button() const { return static_cast<ButtonPlus*>(widget()); }
};

QAccessibleInterface* describe(const QString& className, QObject* object)
{
    if (className == QLatin1String(ButtonPlus::staticMetaObject.className()))
        if (auto* button = qobject_cast<ButtonPlus*>(object))
            return new AccessibleButtonPlus(button);
    return nullptr;
}

} // namespace

void describeButtons()
{
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

} // namespace ozo::accessibility
