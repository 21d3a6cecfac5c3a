#pragma once
// Checks shared by the window tests: where a control stands and what it says.
#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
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

// A font names the designed face first wherever the system has it (on
// Windows always, the system finding its stand-in), and otherwise installed
// stand-ins only.
inline void expectFontAsksFor(const QFont& font, const QString& designed)
{
    ASSERT_FALSE(font.families().isEmpty());
#ifdef Q_OS_WIN
    EXPECT_EQ(font.families().value(0), designed);
    EXPECT_GT(font.families().size(), 1);
#else
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(designed, Qt::CaseInsensitive)) {
        EXPECT_EQ(font.families().value(0), designed);
    }
    for (const QString& family : font.families())
        EXPECT_TRUE(installed.contains(family, Qt::CaseInsensitive)) << family.toStdString() << " is not installed";
#endif
}

// What a user sees of a window's layout: every control lies inside the
// window (or inside the frame that holds it), no two controls of one parent
// overlap (but the pairs named, which the window's design places so), and
// every button, label and frame says what it is (a caption or an accessible
// name). Frames are checked the same way, inside out.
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
    auto saysSomething = [](const QWidget* control) {
        QString says = control->accessibleName();
        if (auto* button = qobject_cast<const QAbstractButton*>(control))
            says += button->text();
        if (auto* label = qobject_cast<const QLabel*>(control))
            says += label->text();
        if (auto* frame = qobject_cast<const QGroupBox*>(control))
            says += frame->title();
        return !says.trimmed().isEmpty();
    };
    std::function<void(const QWidget&)> checkChildrenOf = [&](const QWidget& parent) {
        const QList<QWidget*> controls = parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            if (control->isWindow())
                continue;
            const std::string name = control->objectName().toStdString();
            EXPECT_TRUE(parent.rect().contains(control->geometry()))
                << name << " reaches outside " << parent.objectName().toStdString();
            for (QWidget* other : controls) {
                if (other != control && !other->isWindow() && !other->objectName().isEmpty()
                    && !control->objectName().isEmpty() && control->objectName() < other->objectName()
                    && !mayOverlap(control->objectName(), other->objectName())) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << name << " overlaps " << other->objectName().toStdString();
                }
            }
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)
                || qobject_cast<QGroupBox*>(control)) {
                EXPECT_TRUE(saysSomething(control)) << name << " says nothing";
            }
            if (qobject_cast<QGroupBox*>(control))
                checkChildrenOf(*control);
        }
    };
    checkChildrenOf(window);
}

} // namespace ozo::testing
