/*
 * Tells addresses from paths by their opening characters, and extracts the path from a file
 * address of this computer.
 */
#include "LocalAddress.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace framework {

bool isAddress(const QString& text)
{
    static const QRegularExpression address(
        u"^(?:file:|[A-Za-z][A-Za-z0-9+.-]*://)"_s, QRegularExpression::CaseInsensitiveOption);
    return address.match(text).hasMatch();
}

std::optional<QString> localPathOfAddress(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme() != u"file"_s
        || !(url.host().isEmpty() || url.host() == u"localhost"_s))
        return std::nullopt;
    return url.path(QUrl::FullyDecoded);
}

} // namespace framework
