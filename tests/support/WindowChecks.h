#pragma once
// Checks shared by the window tests: where a control stands and what it says.
#include "gui/common/Twips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace ozo::testing {

// A named control of a window, found as a user finds it: by its name (the
// object name the window gives it); fails the test when it is missing.
template <class T = QWidget>
T* control(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name << " in " << window.objectName().toStdString();
    return found;
}

// What a user sees of a window's layout: every control lies inside the
// window, no two controls of one parent overlap (but the pairs named, which
// the window's design places so), and every button and label says what it
// is (a caption or an accessible name).
inline void expectLaidOut(const QWidget& window,
                          std::initializer_list<std::pair<const char*, const char*>> overlapping = {})
{
    auto mayOverlap = [&](const QString& a, const QString& b) {
        for (const auto& [first, second] : overlapping)
            if ((a == QLatin1String(first) && b == QLatin1String(second))
                || (a == QLatin1String(second) && b == QLatin1String(first)))
                return true;
        return false;
    };
    const QList<QWidget*> controls = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control->isWindow())
            continue;
        const std::string name = control->objectName().toStdString();
        EXPECT_TRUE(window.rect().contains(control->geometry())) << name << " reaches outside the window";
        for (QWidget* other : controls) {
            if (other != control && !other->isWindow() && !other->objectName().isEmpty()
                && control->objectName() < other->objectName()
                && !mayOverlap(control->objectName(), other->objectName())) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << name << " overlaps " << other->objectName().toStdString();
            }
        }
        QString says = control->accessibleName();
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            says += button->text();
        if (auto* label = qobject_cast<QLabel*>(control))
            says += label->text();
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)) {
            EXPECT_FALSE(says.trimmed().isEmpty()) << name << " says nothing";
        }
    }
}

struct Placement {
    const char* name;
    int left, top, width, height; // twips, relative to the window's client area or the frame
};

// Every control of the table stands at its place.
inline void expectPlacements(QWidget* window, std::initializer_list<Placement> placements)
{
    for (const auto& p : placements) {
        auto* control = window->findChild<QWidget*>(p.name);
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), Twips::rect(p.left, p.top, p.width, p.height)) << p.name;
    }
}

} // namespace ozo::testing
