/*
 * Polls for the active modal widget every 10 ms, notes its name and text in `seen`, and closes it
 * so that a blocked test goes on. The timer fires inside the modal box's own event loop, which is
 * why polling works while the caller waits.
 */
#include "ModalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

#include <utility>

namespace test {

QString boxText(QWidget* box)
{
    if (auto* message = qobject_cast<QMessageBox*>(box))
        return message->text();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("Message")))
        return label->text();
    return {};
}

ModalWatcher::ModalWatcher()
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalWatcher::look);
    m_poll.start();
}

ModalWatcher::~ModalWatcher() = default;

QStringList ModalWatcher::takeErrors()
{
    QStringList errors;
    const QString prefix = QStringLiteral("ErrorBox: ");
    for (const QString& box : std::exchange(seen, {})) {
        if (box.startsWith(prefix))
            errors << box.mid(prefix.size());
    }
    return errors;
}

void ModalWatcher::look()
{
    QWidget* box = QApplication::activeModalWidget();
    // An answer may run an event loop itself, and the timer would then enter here again;
    // m_answering keeps the same box from being noted and answered twice.
    if (m_answering || !box || !box->isVisible())
        return;
    seen << box->objectName() + QStringLiteral(": ") + boxText(box);
    if (answer) {
        m_answering = true;
        const bool answered = answer(box);
        m_answering = false;
        // When `answer` returns false, the default handling below still closes the box.
        if (answered)
            return;
    }
    // A file dialog without a pick cannot be accepted; it is cancelled instead.
    if (qobject_cast<QFileDialog*>(box))
        qobject_cast<QDialog*>(box)->reject();
    else if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->accept();
    else
        box->close();
}

} // namespace test
