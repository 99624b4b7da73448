/*
 * Steps in when the file dialog is accepted: a typed address is either replaced by its path before
 * Qt's own acceptance runs, or refused in a warning box.
 */
#include "LocalFileDialog.h"

#include "Application.h"
#include "LocalAddress.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace framework {
QString refusedAddressMessage(const QString& scheme)
{
    return u"Yalnızca bu bilgisayardaki dosyalar açılabilir; \"%1:\" adresleri açılamaz."_s.arg(
        scheme);
}

void LocalFileDialog::accept()
{
    // If no edit has this name, the text is empty and counts as a path. Past the isAddress test,
    // typed is therefore never null.
    auto* typed = findChild<QLineEdit*>(u"fileNameEdit"_s);
    const QString text = typed ? typed->text().trimmed() : QString();
    if (!isAddress(text)) {
        QFileDialog::accept();
        return;
    }
    const std::optional<QString> path = localPathOfAddress(text);
    if (!path) {
        const QUrl address(text);
        // Where QUrl yields no scheme, the text before the first colon serves in the message.
        const QString scheme
            = address.scheme().isEmpty() ? text.section(u':', 0, 0).toLower() : address.scheme();
        QMessageBox refusal(QMessageBox::Warning, TApplication::Title(),
            refusedAddressMessage(scheme), QMessageBox::Ok, this);
        refusal.setObjectName(u"AddressRefused"_s);
        refusal.exec();
        return;
    }
    // The path the address names, decoded, goes where a typed path goes.
    typed->setText(*path);
    QFileDialog::accept();
}

} // namespace framework
