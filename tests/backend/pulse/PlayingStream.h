#pragma once

#include <QProcess>
#include <QString>

namespace test {

// A stream of silence that another program (pacat) plays on the private server, carrying the
// property `key` with `value` (the player's MIDI stream role, or an application name). Ends
// with the object.
class PlayingStream
{
public:
    PlayingStream(const QString& serverAddress, const QString& key, const QString& value);
    ~PlayingStream();
    PlayingStream(const PlayingStream&) = delete;
    PlayingStream& operator=(const PlayingStream&) = delete;

    static QString roleKey() { return QStringLiteral("media.role"); }
    static QString applicationKey() { return QStringLiteral("application.name"); }

private:
    QProcess m_player;
};

} // namespace test
