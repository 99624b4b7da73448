#include "ListBox.h"

#include "Exceptions.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QUrl>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace framework {
namespace {
// Every row has the same fixed height, so long lists lay out in one step.
class FixedRowHeight : public QStyledItemDelegate
{
    Q_OBJECT
public:
    FixedRowHeight(int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    { }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), m_height };
    }

private:
    int m_height;
};

// An item that keeps its text in itself, shared with the string it was given, and shows
// it as its tooltip too: a long list of one file added many times then costs the item and
// no copies of the path, where a plain item kept a list of values with one entry for the
// text and one for the tooltip.
class TextItem final : public QListWidgetItem
{
public:
    explicit TextItem(const QString& text)
        : m_text(text)
    { }
    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
            return m_text;
        return QListWidgetItem::data(role);
    }
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            m_text = value.toString();
        // Also through the base, which tells the list that the item changed.
        QListWidgetItem::setData(role, value);
    }

private:
    QString m_text;
};

// The local files among what is dragged, in its order: no folders, nothing remote.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isDir())
            files.append(path);
    }
    return files;
}

// The list only reads the files: a copy, or a link when that is all the source offers,
// never a move, which would let a file manager delete what was dropped.
bool takeAsCopy(QDropEvent& event)
{
    for (const Qt::DropAction action : { Qt::CopyAction, Qt::LinkAction }) {
        if (event.possibleActions() & action) {
            event.setDropAction(action);
            event.accept();
            return true;
        }
    }
    event.ignore();
    return false;
}
} // namespace

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    m_clock.start();
}

void TListBox::SetItemHeight(int pixels)
{
    setItemDelegate(new FixedRowHeight(pixels, this));
}

QString TListBox::Item(int index) const
{
    if (index < 0 || index >= count())
        throw EStringListError(index);
    return item(index)->text();
}

void TListBox::Add(const QString& text)
{
    if (count() == std::numeric_limits<int>::max())
        throw EOutOfResources();
    addItem(new TextItem(text));
}

void TListBox::DeleteSelected()
{
    const int selected = ItemIndex();
    if (selected < 0)
        return;
    delete takeItem(selected);
    clearSelection();
}

void TListBox::Clear()
{
    clear();
#if defined(__GLIBC__)
    // The items of a long list lie among the heap's other blocks, so the allocator keeps their
    // pages once they are freed; emptying the list is when the user expects them back.
    malloc_trim(0);
#endif
}

int TListBox::ItemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::SetItemIndex(int index)
{
    if (index == ItemIndex() || index < -1 || index >= count())
        return;
    if (index == -1) {
        clearSelection();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
}

QStringList TListBox::texts() const
{
    QStringList all;
    all.reserve(count());
    for (int i = 0; i < count(); ++i)
        all.append(item(i)->text());
    return all;
}

void TListBox::keyboardSearch(const QString& search)
{
    const QString prefix = m_typed.type(search, m_clock.elapsed());
    const qsizetype found = firstItemStartingWith(texts(), prefix);
    if (found >= 0)
        SetItemIndex(static_cast<int>(found));
}

namespace {
// The same event without Ctrl and Shift, which would toggle or extend the selection.
QMouseEvent plainClick(const QMouseEvent& event)
{
    return QMouseEvent(event.type(), event.position(), event.scenePosition(),
        event.globalPosition(), event.button(), event.buttons() & Qt::LeftButton,
        event.modifiers() & ~(Qt::ControlModifier | Qt::ShiftModifier), event.pointingDevice());
}
} // namespace

bool TListBox::selects(const QMouseEvent& event) const
{
    const bool left = event.button() == Qt::LeftButton
        || (event.type() == QEvent::MouseMove && (event.buttons() & Qt::LeftButton));
    return left && indexAt(event.position().toPoint()).isValid();
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    if (!selects(*event)) {
        event->accept();
        return;
    }
    QMouseEvent plain = plainClick(*event);
    QListWidget::mousePressEvent(&plain);
}

void TListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!selects(*event)) {
        event->accept();
        return;
    }
    QMouseEvent plain = plainClick(*event);
    QListWidget::mouseMoveEvent(&plain);
}

void TListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QMouseEvent plain = plainClick(*event);
    QListWidget::mouseReleaseEvent(&plain);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A double-click anywhere in the list runs the handler, on whatever is selected then.
    if (selects(*event)) {
        QMouseEvent plain = plainClick(*event);
        QListWidget::mouseDoubleClickEvent(&plain);
    }
    dispatch(m_onDblClick, this);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    const TNotifyEvent* handler = nullptr;
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            handler = &m_onReturnKey;
        else if (event->key() == Qt::Key_Delete)
            handler = &m_onDeleteKey;
    }
    if (handler == nullptr || !*handler) {
        QListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    dispatch(*handler, this);
}

void TListBox::SetOnDropFiles(TDropFilesEvent handler)
{
    m_onDropFiles = std::move(handler);
    setAcceptDrops(bool(m_onDropFiles));
}

void TListBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void TListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_onDropFiles || localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        takeAsCopy(*event);
}

void TListBox::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (!m_onDropFiles || files.isEmpty() || !takeAsCopy(*event)) {
        event->ignore();
        return;
    }
    // The handler runs once the drop is over, so that an error box it shows does not keep
    // the source of the drag waiting for the drop's answer.
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            dispatch([this, &files](QObject* sender) { m_onDropFiles(sender, files); }, this);
        },
        Qt::QueuedConnection);
}

} // namespace framework

#include "ListBox.moc"
