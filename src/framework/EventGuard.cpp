/*
 * Runs event handlers inside a try block and turns the standard exceptions they throw into a modal
 * box.
 */
#include "EventGuard.h"

#include "Application.h"
#include "BoxOwner.h"
#include "Exceptions.h"

#include <QMessageBox>

namespace framework {

QString errorBoxText(const QString& message)
{
    // A letter sorts after ".", so "Not found" gains a stop; "!" and "." itself do not.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, TApplication::Title(), errorBoxText(message),
        QMessageBox::Ok, boxOwner());
    box.setObjectName(QStringLiteral("ErrorBox"));
    // A message quotes paths and media texts, which may hold anything that looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void dispatch(const TNotifyEvent& handler, QObject* sender)
{
    if (!handler)
        return;
    // Exception derives from std::exception, so its clause must come first; otherwise its UTF-8
    // what() would be decoded as local 8-bit text.
    try {
        handler(sender);
    } catch (const Exception& error) {
        showErrorBox(error.Message());
    } catch (const std::exception& error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace framework
