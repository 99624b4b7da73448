#pragma once

#include <QFileDialog>

namespace framework {

// Qt's own file dialog that also takes a typed file URI ("file:///müzik/%C5%9Fark%C4%B1.mp3")
// as the local file it names, percent-decoded. An address of any other kind (http:, ftp:,
// smb:, a file URI with a host) is refused with a Turkish message of its own, and the dialog
// stays open; the player plays files of this computer only.
class LocalFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override;
};

// The message that refuses a typed address with `scheme` ("http").
QString refusedAddressMessage(const QString& scheme);

} // namespace framework
