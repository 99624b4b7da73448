#include "ListBox.h"

#include "Exceptions.h"

#include <QStyledItemDelegate>

namespace framework {
namespace {
// Every row has the same fixed height, so long lists lay out in one step.
class FixedRowHeight : public QStyledItemDelegate
{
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
} // namespace

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideNone);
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
    addItem(text);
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

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    dispatch(m_onDblClick, this);
}

} // namespace framework
