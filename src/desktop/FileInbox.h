#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class TForm1;

namespace desktop {

// Files named from outside the player wait here, one batch per launch, until the player
// is free to take them: after start-up, and whenever no modal box is up. A batch that
// comes while a box is up waits until the box has closed; none is dropped.
class FileInbox : public QObject
{
public:
    using Delivery = std::function<void(const QStringList& items)>;
    explicit FileInbox(Delivery deliver);

    // Queues one batch of items, delivered from the event loop as soon as the player is
    // free.
    void take(const QStringList& items);
    // Start-up is over: batches are delivered from now on.
    void open();

private:
    void deliverLater();
    void deliverWaiting();

    Delivery m_deliver;
    std::deque<QStringList> m_waiting;
    QTimer m_retry; // runs only while a batch waits for a box to close
    bool m_open = false;
};

// Appends a batch to the play list as the add command appends a pick: the local regular
// files in their order, then one error box naming the items left out, if any.
void appendOutsideItems(TForm1& form, const QStringList& items);

} // namespace desktop
