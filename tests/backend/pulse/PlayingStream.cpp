#include "PlayingStream.h"

using namespace Qt::StringLiterals;

namespace test {

PlayingStream::PlayingStream(const QString& serverAddress, const QString& key, const QString& value)
{
    m_player.setStandardInputFile(u"/dev/zero"_s);
    m_player.start(u"pacat"_s,
        { u"--playback"_s, u"--server="_s + serverAddress, u"--raw"_s, u"--format=s16le"_s,
            u"--rate=44100"_s, u"--channels=2"_s, u"--property="_s + key + u'=' + value });
}

PlayingStream::~PlayingStream()
{
    m_player.kill();
    m_player.waitForFinished(5000);
}

} // namespace test
