#pragma once

#include <QIcon>
#include <QIdentityProxyModel>

namespace framework {

// The file dialog's own model as its views see it, but with one picture for the name
// column's header for the life of the dialog. The file system model makes a new blank
// picture there each time the header is painted, and each new picture takes a new entry
// in the process's picture cache (up to its 10 MB) as the header draws it: with the dialog
// kept for the run, that was most of what every open of it left behind.
class LocalFileDialogModel final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    mutable QIcon m_namePicture;
};

} // namespace framework
