#pragma once
// A secondary window (every window but the splash and the two main windows)
// exists at most once. Opening it creates it, runs its load step and shows it
// modeless; opening it while it exists only brings it to the front. Closing
// it, by its own button or its close box, destroys it, so the next opening
// creates it anew and runs its load step again.
//
// A new window opens centred on its owner; one without an owner, or whose
// class says "static constexpr bool opensCentredOnScreen = true", on the
// screen.
//
// The load step is the window's Form_Load(), where it has one. A Form_Load()
// that gives false refuses the opening: the window is destroyed unshown.
//
//     SecondaryWindow<frmAbout> about{[](QWidget* owner) { return new frmAbout(owner); }};
//     about.open(this);
#include "gui/common/Twips.h"

#include <QPointer>
#include <QWidget>

#include <concepts>
#include <functional>
#include <utility>

namespace ozo {

template <class Window>
class SecondaryWindow {
public:
    // Creates the window; the owner is the window whose button opens it (it
    // may be none). The window should stand on its own (Qt::Window or
    // Qt::Dialog) when it has an owner.
    using Factory = std::function<Window*(QWidget* owner)>;

    explicit SecondaryWindow(Factory factory) : m_factory(std::move(factory)) {}
    SecondaryWindow(const SecondaryWindow&) = delete;
    SecondaryWindow& operator=(const SecondaryWindow&) = delete;
    ~SecondaryWindow() { delete m_window.data(); }

    // Shows the window, creating it and running its load step first when it
    // does not exist. Gives the window, or nothing when its load step refused.
    Window* open(QWidget* owner = nullptr)
    {
        // A window that was closed and waits to be destroyed counts as gone
        // (a secondary window is hidden only by closing it).
        if (m_window && !m_window->isVisible())
            m_window = nullptr;
        if (!m_window) {
            Window* window = m_factory(owner);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setWindowModality(Qt::NonModal);
            if (!runLoadStep(*window)) {
                delete window;
                return nullptr;
            }
            // A new window opens centred on its owner, or on the screen (also
            // a window that says it opens there: opensCentredOnScreen).
            if (const QWidget* parent = window->parentWidget();
                !opensCentredOnScreen() && parent && parent->isVisible())
                Twips::centreOver(window, parent);
            else
                Twips::centreOnScreen(window);
            m_window = window;
        }
        if (m_window->isMinimized())
            m_window->showNormal();
        else
            m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return m_window.data();
    }

    // The window while it is open.
    Window* window() const { return isOpen() ? m_window.data() : nullptr; }
    bool isOpen() const { return m_window && m_window->isVisible(); }

private:
    static constexpr bool opensCentredOnScreen()
    {
        if constexpr (requires { Window::opensCentredOnScreen; })
            return Window::opensCentredOnScreen;
        else
            return false;
    }

    static bool runLoadStep(Window& window)
    {
        if constexpr (requires { { window.Form_Load() } -> std::same_as<bool>; })
            return window.Form_Load();
        else if constexpr (requires { window.Form_Load(); }) {
            window.Form_Load();
            return true;
        } else
            return true;
    }

    Factory m_factory;
    QPointer<Window> m_window;
};

} // namespace ozo
