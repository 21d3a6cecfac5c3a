#include "gui/offsets/OffsetsBrowser.h"

#include "core/OffsetsPage.h"
#include "platform/Platform.h"
#include "platform/desktop/NativeText.h"

#include <QDir>
#include <QRegularExpression>

namespace ozo {

namespace {

// "http:", "https:", "ftp:", "file:" ... but not a drive letter such as "C:".
bool hasUrlScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(address).hasMatch();
}

// The local file of a URL; nothing for a URL that would reach the network:
// another scheme than "file:", a host ("file://host/x"), or a path through
// another machine ("file:////host/x").
std::optional<QString> localFileOf(const QUrl& url)
{
    if (!url.isLocalFile() || !url.host().isEmpty())
        return std::nullopt;
    const QString file = url.toLocalFile();
    if (namesNetworkPath(toNative(file)))
        return std::nullopt;
    return file;
}

} // namespace

OffsetsBrowser::OffsetsBrowser(Platform& platform, QWidget* parent) : QTextBrowser(parent), m_platform(platform)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &OffsetsBrowser::followLink);
}

bool OffsetsBrowser::navigate(const QString& address)
{
    std::optional<QString> file;
    if (hasUrlScheme(address))
        file = localFileOf(QUrl(address));
    else if (!namesNetworkPath(toNative(address)))
        file = address;
    if (!file)
        return false;
    showFile(absoluteFile(*file));
    return true;
}

QString OffsetsBrowser::absoluteFile(const QString& path) const
{
    return QDir::cleanPath(QDir(fromNative(m_platform.currentFolder())).absoluteFilePath(path));
}

void OffsetsBrowser::showFile(const QString& file)
{
    if (!m_platform.fileExists(toNative(QDir::toNativeSeparators(file)))) {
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
    emit pageShown(file);
}

void OffsetsBrowser::followLink(const QUrl& link)
{
    const QUrl target = source().resolved(link);
    const std::optional<QString> file = localFileOf(target);
    if (!file)
        return;
    if (target.hasFragment() && target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        scrollToAnchor(target.fragment());
        return;
    }
    showFile(absoluteFile(*file));
}

QVariant OffsetsBrowser::loadResource(int, const QUrl& name)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    const std::optional<QString> local = localFileOf(url);
    if (!local)
        return {};
    // A page may name any local file as its picture: only a regular file
    // (the platform reads nothing else: no device, no named pipe) of a
    // page's or a picture's size is read, so that a map of a gigabyte named
    // as a picture does not take the program's memory.
    const std::string path = toNative(QDir::toNativeSeparators(absoluteFile(*local)));
    const std::optional<FileFacts> facts = m_platform.fileFacts(path);
    if (!facts || facts->length > maxResourceBytes)
        return {};
    const Result<std::string> bytes = m_platform.readFile(path);
    if (!bytes || bytes->size() > maxResourceBytes)
        return {};
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

} // namespace ozo
