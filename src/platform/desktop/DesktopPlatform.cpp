#include "platform/desktop/DesktopPlatform.h"

#include "platform/desktop/BusyWindow.h"
#include "platform/desktop/HeldInput.h"
#include "platform/desktop/NativeText.h"

#include "core/PathStyle.h"
#include "core/ProgramInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace ozo {

namespace {

QWidget* activeParent()
{
    return QApplication::activeWindow();
}

// How long a wait shows only the busy cursor, and how often the busy window
// asks how far the work has come.
constexpr int busyWindowAfterMs = 500;
constexpr int progressEveryMs = 200;

// The busy window of one wait: shown once the wait has lasted half a
// second (when there is something to say), over the window that was active
// when the wait began, and closed when the wait ends.
class ShownWhileBusy {
public:
    explicit ShownWhileBusy(const WaitShown& shown) : m_shown(shown), m_owner(activeParent()) { m_sinceStart.start(); }
    ~ShownWhileBusy()
    {
        if (!m_window)
            return;
        delete m_window.data();
        // The window that was active before is active again, so that what
        // the step shows next stands over it.
        if (m_owner)
            m_owner->activateWindow();
    }
    ShownWhileBusy(const ShownWhileBusy&) = delete;
    ShownWhileBusy& operator=(const ShownWhileBusy&) = delete;

    void update()
    {
        if (m_shown.doing.empty() || m_sinceStart.elapsed() < busyWindowAfterMs)
            return;
        if (!m_opened) {
            m_opened = true;
            m_window = new BusyWindow(m_owner, fromNative(m_shown.doing), m_shown.counts);
            askProgress();
            m_window->showCentred();
            return;
        }
        if (!m_window)
            return; // gone with its owner
        if (m_sinceAsked.elapsed() >= progressEveryMs)
            askProgress();
    }

private:
    void askProgress()
    {
        m_sinceAsked.start();
        if (m_shown.progress)
            m_window->showProgress(m_shown.progress());
    }

    const WaitShown& m_shown;
    QPointer<QWidget> m_owner;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceAsked;
    bool m_opened = false;
    // Deleted with its owner, should the owner go during the wait.
    QPointer<BusyWindow> m_window;
};

// Runs the work on a worker thread while the program keeps painting and
// answering the accessibility bus and shows that it is busy (the busy
// cursor, and after half a second the busy window); user input, and presses
// through that bus, are held back until the work is done.
void whileBusy(const std::function<void()>& work, const WaitShown& shown)
{
    const heldInput::Waiting waiting;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        ShownWhileBusy window(shown);
        // The events waiting already are handled at least once, also when
        // the work is done at once: what the program shows is what it is doing.
        do {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            if (!done) {
                window.update();
                QThread::msleep(10);
            }
        } while (!done);
        worker.join();
    }
    QApplication::restoreOverrideCursor();
}

// A file as the busy window names it: its folder's name and its own
// ("maps\bloodgulch.map"), as a map and its backup copy share a name.
std::string nameInFolder(const std::string& path)
{
    constexpr PathStyle style = nativePathStyle();
    const std::string_view folder = lastComponent(style, parentPath(style, path));
    const std::string_view name = lastComponent(style, path);
    return folder.empty() ? std::string(name) : joinPath(style, folder, name);
}

} // namespace

int DesktopPlatform::waitFor(CommandHandle& command, const WaitShown& shown)
{
    int status = 1;
    whileBusy([&] { status = command.wait(); }, shown);
    return status;
}

Result<bool> DesktopPlatform::sameBytes(const std::string& a, const std::string& b)
{
    std::optional<Result<bool>> same;
    WaitShown shown;
    shown.doing = "Comparing " + nameInFolder(a) + " with " + nameInFolder(b);
    whileBusy([&] { same = SystemPlatform::sameBytes(a, b); }, shown);
    return std::move(*same);
}

void DesktopPlatform::showMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(programTitle), fromNative(text),
                    QMessageBox::Ok, activeParent());
    box.exec();
}

bool DesktopPlatform::askYesNo(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(programTitle), fromNative(text),
                    QMessageBox::Yes | QMessageBox::No, activeParent());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> DesktopPlatform::openFileDialog(const FileDialogRequest& request)
{
    const QString path =
        QFileDialog::getOpenFileName(activeParent(), QString(), QString(), fromNative(dialogFilterText(request)));
    if (path.isEmpty())
        return std::nullopt;
    const QString nativePath = QDir::toNativeSeparators(path);
    auto chosen = toNativeExact(nativePath);
    if (!chosen)
        showMessage(unrepresentableNameMessage(nativePath));
    return chosen;
}

void DesktopPlatform::endProgram()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QApplication::exit(0);
    // Also when the event loop has not started yet.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace ozo
