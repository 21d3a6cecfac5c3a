#include "gui/offsets/OffsetsBrowser.h"

#include "platform/desktop/NativeText.h"

#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ozo {

namespace {

// The file a local path names, with names compared without regard to case
// where the system itself does not.
QString resolvedFile(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return fromNative(os::resolvePath(toNative(QDir::toNativeSeparators(absolute))));
}

// "http:", "https:", "ftp:", "file:" ... but not a drive letter such as "C:".
bool hasUrlScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(address).hasMatch();
}

} // namespace

OffsetsBrowser::OffsetsBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &OffsetsBrowser::followLink);
}

bool OffsetsBrowser::navigate(const QString& address)
{
    QString file;
    if (hasUrlScheme(address)) {
        const QUrl url(address);
        if (!url.isLocalFile())
            return false;
        file = url.toLocalFile();
    } else {
        file = address;
    }
    showFile(resolvedFile(file));
    return true;
}

void OffsetsBrowser::showFile(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        m_pageFile.clear();
        clear();
        return;
    }
    m_pageFile = file;
    const QUrl url = QUrl::fromLocalFile(file);
    if (url == source())
        reload();
    else
        setSource(url, QTextDocument::HtmlResource);
}

void OffsetsBrowser::followLink(const QUrl& link)
{
    const QUrl target = source().resolved(link);
    if (!target.isLocalFile())
        return;
    if (target.hasFragment() && target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        scrollToAnchor(target.fragment());
        return;
    }
    showFile(resolvedFile(target.toLocalFile()));
}

QVariant OffsetsBrowser::loadResource(int, const QUrl& name)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!url.isLocalFile())
        return {};
    QFile file(resolvedFile(url.toLocalFile()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace ozo
