#include "OpenDialog.h"

#include "BoxOwner.h"
#include "LocalFileDialog.h"
#include "LocalFileDialogModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace framework {

TOpenDialog::TOpenDialog(QObject* owner)
    : TComponent(owner)
{ }

TOpenDialog::~TOpenDialog() = default;

QString qtNameFilter(const QString& filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    QString patterns = filter.mid(bar + 1);
    patterns.replace(u';', u' ');
    return filter.left(bar) + u" ("_s + patterns + u')';
}

void TOpenDialog::SetFilter(const QString& filter)
{
    m_nameFilter = qtNameFilter(filter);
}

namespace {
// Closing a dialog takes its window from the screen, and Qt then forgets that window had the
// keyboard without undoing the link it made to follow the window's focus. The next open
// makes the link again, so a kept dialog gathered one more for each open: memory, and one
// more call each time the focus moved in it. The closed window has no focus to follow.
void forgetFocusConnection(QWidget& dialog)
{
    QWindow* window = dialog.windowHandle();
    if (window == nullptr || window == QGuiApplication::focusWindow())
        return;
    QObject::disconnect(
        window, SIGNAL(focusObjectChanged(QObject*)), qApp, SLOT(_q_updateFocusObject(QObject*)));
}
} // namespace

LocalFileDialog& TOpenDialog::dialog()
{
    if (m_dialog)
        return *m_dialog;
    m_dialog = std::make_unique<LocalFileDialog>();
    m_dialog->setObjectName(u"OpenDialog"_s);
    // Qt's own dialog runs in our event loop, so the player's timers keep ticking while it
    // is up, and it behaves the same on every desktop.
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    m_dialog->setProxyModel(new LocalFileDialogModel(m_dialog.get()));
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setFileMode(QFileDialog::AnyFile);
    m_dialog->setSizeGripEnabled(true);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_freshSize = m_dialog->size();
    return *m_dialog;
}

bool TOpenDialog::Execute()
{
    const bool used = m_dialog != nullptr;
    LocalFileDialog& dialog = this->dialog();
    // Kept for the run, so it is no window's child: it belongs to whichever of ours is active.
    setTransientOwner(dialog, boxOwner());
    if (used) {
        // As a new dialog: its own size, placed over the window by Qt, no name typed.
        dialog.resize(m_freshSize);
        dialog.setAttribute(Qt::WA_Moved, false);
        if (auto* typed = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s))
            typed->clear();
    }
    dialog.setNameFilter(m_nameFilter);
    // The last pick is offered again.
    if (!m_fileName.isEmpty()) {
        dialog.setDirectory(QFileInfo(m_fileName).absolutePath());
        dialog.selectFile(m_fileName);
    }
    const int result = dialog.exec();
    forgetFocusConnection(dialog);
    // The name field's completion list may still be up over the hidden dialog; left there,
    // it would take the next click in the player window to close itself.
    if (auto* typed = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
        typed && typed->completer() && typed->completer()->popup())
        typed->completer()->popup()->hide();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The same pick again keeps the text it had: a list of one file added many times then
    // holds one copy of its path, not one for each item.
    const QString picked = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    if (picked != m_fileName)
        m_fileName = picked;
    return true;
}

} // namespace framework
