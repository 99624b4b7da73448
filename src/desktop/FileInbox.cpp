#include "FileInbox.h"

#include "ModalBox.h"
#include "OutsideItems.h"

#include "forms/Unit1.h"
#include "framework/EventGuard.h"
#include "framework/ListBox.h"

namespace desktop {
namespace {
constexpr int RetryMs = 100;
} // namespace

FileInbox::FileInbox(Delivery deliver)
    : m_deliver(std::move(deliver))
{
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &FileInbox::deliverWaiting);
}

void FileInbox::take(const QStringList& items)
{
    m_waiting.push_back(items);
    deliverLater();
}

void FileInbox::open()
{
    m_open = true;
    deliverLater();
}

void FileInbox::deliverLater()
{
    // From the event loop: whoever handed the batch in (a bus call) is answered first, and
    // a box the delivery shows does not keep it waiting.
    QMetaObject::invokeMethod(this, &FileInbox::deliverWaiting, Qt::QueuedConnection);
}

void FileInbox::deliverWaiting()
{
    // A delivery may show a box and run its loop, in which this runs again: the batch is
    // taken off the queue before it is delivered.
    while (m_open && !m_waiting.empty()) {
        if (aModalBoxIsUp()) {
            if (!m_retry.isActive())
                m_retry.start();
            return;
        }
        const QStringList batch = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_deliver(batch);
    }
    if (m_waiting.empty())
        m_retry.stop();
}

void appendOutsideItems(TForm1& form, const QStringList& items)
{
    const SortedItems sorted = sortItems(items);
    if (!sorted.files.isEmpty())
        framework::dispatch(
            [&form, &sorted](QObject*) { form.AppendFiles(sorted.files); }, form.ListBox1);
    if (!sorted.skipped.isEmpty())
        framework::showErrorBox(skippedItemsText(sorted.skipped));
}

} // namespace desktop
