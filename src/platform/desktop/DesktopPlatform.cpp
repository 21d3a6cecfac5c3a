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
#include <thread>

namespace ozo {

namespace {

QWidget* activeParent()
{
    return QApplication::activeWindow();
}

} // namespace

int DesktopPlatform::waitFor(CommandHandle& command)
{
    // The command is waited for on a worker thread while the program keeps
    // painting and answering the accessibility bus; user input, and presses
    // through that bus, are held back until it has ended.
    const heldInput::Waiting waiting;
    std::atomic<bool> done{false};
    int status = 1;
    std::thread waiter([&] {
        status = command.wait();
        done = true;
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (!done) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
    waiter.join();
    QApplication::restoreOverrideCursor();
    return status;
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
