#include "platform/desktop/DesktopPlatform.h"

#include "platform/desktop/HeldInput.h"
#include "platform/desktop/NativeText.h"

#include "core/ProgramInfo.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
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

// Runs the work on a worker thread while the program keeps painting and
// answering the accessibility bus and shows that it is busy; user input, and
// presses through that bus, are held back until the work is done.
void whileBusy(const std::function<void()>& work)
{
    const heldInput::Waiting waiting;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The events waiting already are handled at least once, also when the
    // work is done at once: what the program shows is what it is doing.
    do {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (!done)
            QThread::msleep(10);
    } while (!done);
    worker.join();
    QApplication::restoreOverrideCursor();
}

} // namespace

int DesktopPlatform::waitFor(CommandHandle& command, const WaitShown&)
{
    int status = 1;
    whileBusy([&] { status = command.wait(); });
    return status;
}

Result<bool> DesktopPlatform::sameBytes(const std::string& a, const std::string& b)
{
    std::optional<Result<bool>> same;
    whileBusy([&] { same = SystemPlatform::sameBytes(a, b); });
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
