#pragma once

#include <QList>
#include <QString>

#include <optional>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

namespace test {

// What another program sees and does in the server's stored stream volumes, through the
// stream-restore extension on a connection of its own (PULSE_SERVER).
class StreamRestoreProbe
{
public:
    StreamRestoreProbe();
    ~StreamRestoreProbe();
    StreamRestoreProbe(const StreamRestoreProbe&) = delete;
    StreamRestoreProbe& operator=(const StreamRestoreProbe&) = delete;

    bool isConnected() const;
    // The stored channel volumes of entry `id` in its channel order, empty when the entry
    // stores no volume; nothing when there is no such entry or the server did not answer.
    std::optional<QList<quint32>> volume(const QString& id);
    // Stores a stereo volume (front-left, front-right) under `id`.
    bool store(const QString& id, quint32 left, quint32 right);
    bool remove(const QString& id);

private:
    // Runs the loop until the operation is done; false when it failed or took too long.
    bool wait(pa_operation* operation);
    void step();

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
};

} // namespace test
