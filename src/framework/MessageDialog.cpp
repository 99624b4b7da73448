#include "MessageDialog.h"

#include "Application.h"
#include "BoxOwner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace framework {

void ShowMessage(const QString& text)
{
    QDialog dialog(boxOwner());
    dialog.setObjectName(u"MessageDialog"_s);
    dialog.setWindowTitle(TApplication::Title());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    auto* message = new QLabel(text, &dialog);
    message->setObjectName(u"Message"_s);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    // A wrapping label picks a narrow width of its own; the text takes the width it needs,
    // up to half the screen, and wraps only beyond that.
    const int limit = available.width() / 2;
    const QRect needed = message->fontMetrics().boundingRect(
        QRect(0, 0, limit, available.height()), Qt::TextWordWrap | Qt::AlignLeft, text);
    message->setFixedWidth(std::min(limit, needed.width() + 1));
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    ok->setObjectName(u"OK"_s);
    ok->setDefault(true);
    // Escape rejects the dialog, which closes it just as OK does: OK is the cancel button too.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(message);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    dialog.adjustSize();
    centreWhenFirstShown(dialog);
    dialog.exec();
}

} // namespace framework
