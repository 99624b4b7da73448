/*
 * Decides whether a URL lies in the help folder by comparing resolved paths. The start page's
 * folder and each address checked later go through the same resolvedPath(), so both sides of the
 * comparison have the same form.
 */
#include "HelpFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// The local path a file URL names; empty for every other URL.
QString localPathOf(const QUrl& address)
{
    if (!address.isValid() || address.scheme() != u"file"_s || !address.host().isEmpty())
        return {};
    return address.toLocalFile();
}

} // namespace

QString resolvedPath(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    // Lexically first, as the engine resolves `..` in an address before it opens the file.
    QString existing = QDir::cleanPath(path);
    QString missing;
    // Moves trailing parts over until something exists: for /help/a/b.html with only /help
    // present, missing grows to /b.html, then /a/b.html.
    while (!QFileInfo::exists(existing) && existing != u"/"_s) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        missing.prepend(existing.mid(slash));
        existing = slash > 0 ? existing.left(slash) : u"/"_s;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    // The missing part starts with a slash, so joining it to a bare root would give two.
    return canonical == u"/"_s && !missing.isEmpty() ? missing : canonical + missing;
}

void HelpFolder::setFromStartPage(const QUrl& startPage)
{
    const QString page = localPathOf(startPage);
    m_path = page.isEmpty() ? QString() : resolvedPath(QFileInfo(page).absolutePath());
}

bool HelpFolder::contains(const QUrl& address) const
{
    if (!isSet())
        return false;
    const QString path = resolvedPath(localPathOf(address));
    if (path.isEmpty())
        return false;
    if (path == m_path)
        return true;
    // The closing slash keeps /helper/x from counting as inside /help.
    const QString prefix = m_path.endsWith(u'/') ? m_path : m_path + u'/';
    return path.startsWith(prefix);
}

} // namespace platform
