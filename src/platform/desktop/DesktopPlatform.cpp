#include "DesktopPlatform.h"

#include "core/ProgramInfo.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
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

std::optional<std::string> toNativeExact(const QString& text)
{
    std::string native = toNative(text);
    if (fromNative(native) != text)
        return std::nullopt;
    return native;
}

std::string toNativeMarked(const QString& text)
{
    std::string native;
    for (char32_t letter : text.toUcs4()) {
        auto held = toNativeExact(QString::fromUcs4(&letter, 1));
        native += held ? *held : std::string("?");
    }
    return native;
}

std::string unrepresentableNameMessage(const QString& name)
{
    return "\"" + toNativeMarked(name)
        + "\" cannot be used: its name holds letters that this system cannot pass on to commands (shown as ?). "
          "Rename it with other letters and choose it again.";
}

int DesktopPlatform::waitFor(CommandHandle& command)
{
    // The command is waited for on a worker thread while the program keeps
    // painting; user input is held back until it has ended.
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

std::string qtFilterFromDialogFilter(const std::string& filter, int filterIndex, std::string* selected)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string pattern = parts[i + 1];
        for (char& c : pattern)
            if (c == ';')
                c = ' ';
        std::string entry = parts[i] + " (" + pattern + ")";
        if (!result.empty())
            result += ";;";
        result += entry;
        if (selected && static_cast<int>(i / 2) + 1 == filterIndex)
            *selected = entry;
    }
    return result;
}

std::optional<FileDialogChoice> DesktopPlatform::openFileDialog(const FileDialogRequest& request)
{
    std::string selected;
    const QString filter = QString::fromStdString(qtFilterFromDialogFilter(request.filter, request.filterIndex, &selected));
    QString chosenFilter = QString::fromStdString(selected);
    const QString path = QFileDialog::getOpenFileName(activeParent(), QString(), QString(), filter, &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    const QString nativePath = QDir::toNativeSeparators(path);
    if (!toNativeExact(nativePath)) {
        showMessage(unrepresentableNameMessage(nativePath));
        return std::nullopt;
    }
    FileDialogChoice choice;
    choice.fileName = toNative(nativePath);
    choice.fileTitle = toNative(QFileInfo(path).fileName());
    return choice;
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
