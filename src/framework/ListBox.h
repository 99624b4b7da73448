#pragma once

#include "EventGuard.h"
#include "TypeAhead.h"

#include <QElapsedTimer>
#include <QListWidget>

namespace framework {

// A list of texts with at most one selected item. Typing selects the first item whose text
// starts with what was typed, ignoring case; a pause of half a second starts a new search.
class TListBox : public QListWidget
{
public:
    explicit TListBox(QWidget* parent);

    int Count() const { return count(); }
    // The text of item `index`; raises EStringListError when there is no such item.
    QString Item(int index) const;
    // Appends a text after the last item; the selection stays as it was.
    void Add(const QString& text);
    // Removes the selected item and leaves nothing selected; without a selection, nothing.
    void DeleteSelected();
    // Removes every item.
    void Clear();

    // The selected item's index, -1 when nothing is selected.
    int ItemIndex() const;
    // The same value does nothing; -1 clears the selection; a valid index selects that item
    // and scrolls it into view; any other value is refused.
    void SetItemIndex(int index);

    void SetItemHeight(int pixels);
    void SetOnDblClick(TNotifyEvent handler) { m_onDblClick = std::move(handler); }

    void keyboardSearch(const QString& search) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStringList texts() const;

    TNotifyEvent m_onDblClick;
    TypeAheadBuffer m_typed;
    QElapsedTimer m_clock;
};

} // namespace framework
