#pragma once

#include "EventGuard.h"
#include "TypeAhead.h"

#include <QElapsedTimer>
#include <QListWidget>

namespace framework {

// A handler for files dropped onto a control: it gets the control and the files' full local
// paths in the order they were dropped.
using TDropFilesEvent = std::function<void(QObject* sender, const QStringList& paths)>;

// A list of texts with at most one selected item. Typing selects the first item whose text
// starts with what was typed, ignoring case; a pause of half a second starts a new search.
// Only the left button selects and double-clicks; a click leaves the selection as it is
// where it hits no item, and Ctrl and Shift change nothing about a click. Text beyond the
// right edge is cut off; an item's tooltip shows all of it.
class TListBox : public QListWidget
{
    Q_OBJECT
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
    // Return (or Enter) and Delete on the list run these handlers through the guard; the
    // other keys keep their work (moving, typing a search).
    void SetOnReturnKey(TNotifyEvent handler) { m_onReturnKey = std::move(handler); }
    void SetOnDeleteKey(TNotifyEvent handler) { m_onDeleteKey = std::move(handler); }
    // With a handler the list takes drops of local files, as a copy, and runs the handler
    // from the event loop once the drop is over. Folders and other addresses in a drop are
    // left out; a drop with no file left is refused.
    void SetOnDropFiles(TDropFilesEvent handler);

    void keyboardSearch(const QString& search) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QStringList texts() const;
    // Whether a mouse event is one the list box acts on: the left button, over an item.
    bool selects(const QMouseEvent& event) const;

    TNotifyEvent m_onDblClick;
    TNotifyEvent m_onReturnKey;
    TNotifyEvent m_onDeleteKey;
    TDropFilesEvent m_onDropFiles;
    TypeAheadBuffer m_typed;
    QElapsedTimer m_clock;
};

} // namespace framework
