/*
 * Passes the source model through, except for the name column's header picture, which is fetched
 * on first request and then kept as an icon.
 */
#include "LocalFileDialogModel.h"

#include <QImage>
#include <QPixmap>

namespace framework {

QVariant LocalFileDialogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DecorationRole || section != 0 || orientation != Qt::Horizontal)
        return QIdentityProxyModel::headerData(section, orientation, role);
    if (m_namePicture.isNull()) {
        const QVariant picture = QIdentityProxyModel::headerData(section, orientation, role);
        // Only an image or pixmap is kept. Any other value leaves the icon null, so the next call
        // asks the source again.
        switch (picture.typeId()) {
        case QMetaType::QImage:
            m_namePicture = QIcon(QPixmap::fromImage(picture.value<QImage>()));
            break;
        case QMetaType::QPixmap:
            m_namePicture = QIcon(picture.value<QPixmap>());
            break;
        default:
            // An icon keeps its pictures already; nothing at all needs none.
            return picture;
        }
    }
    return m_namePicture;
}

} // namespace framework
