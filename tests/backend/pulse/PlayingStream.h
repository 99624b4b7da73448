#pragma once

#include <QProcess>
#include <QString>

namespace test {

// A stream of silence that another program (pacat) plays on the private server, carrying a
// stream-restore id as the player's own streams do. Ends with the object.
class PlayingStream
{
public:
    PlayingStream(const QString& serverAddress, const QString& restoreId);
    ~PlayingStream();
    PlayingStream(const PlayingStream&) = delete;
    PlayingStream& operator=(const PlayingStream&) = delete;

    static QString restoreIdKey() { return QStringLiteral("module-stream-restore.id"); }

private:
    QProcess m_player;
};

} // namespace test
