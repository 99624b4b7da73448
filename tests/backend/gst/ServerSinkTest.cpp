// The file pipeline's sink for the sound server: it takes the formats the server's own sink
// takes and offers the formats it offers, and answers about plain PCM without asking the
// server.
#include "backends/gst/ServerSink.h"
#include "support/PrivateSoundServer.h"

#include <QTest>

#include <gst/gst.h>

#include <csignal>
#include <future>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace test {
namespace {

constexpr const char* cdQuality
    = "audio/x-raw, layout=interleaved, format=S16LE, rate=44100, channels=2";

bool accepts(GstElement* sink, const char* format)
{
    GstCaps* caps = gst_caps_from_string(format);
    GstPad* input = gst_element_get_static_pad(sink, "sink");
    const bool accepted = gst_pad_query_accept_caps(input, caps);
    gst_object_unref(input);
    gst_caps_unref(caps);
    return accepted;
}

// What `sink` offers when asked about `filter`, as text; empty when it does not answer.
QByteArray offered(GstElement* sink, const char* filter)
{
    GstCaps* asked = gst_caps_from_string(filter);
    GstPad* input = gst_element_get_static_pad(sink, "sink");
    GstQuery* query = gst_query_new_caps(asked);
    QByteArray text;
    if (gst_pad_query(input, query)) {
        GstCaps* answer = nullptr;
        gst_query_parse_caps_result(query, &answer);
        gchar* written = gst_caps_to_string(answer);
        text = written;
        g_free(written);
    }
    gst_query_unref(query);
    gst_object_unref(input);
    gst_caps_unref(asked);
    return text;
}

bool sameCaps(const QByteArray& one, const QByteArray& other)
{
    GstCaps* first = gst_caps_from_string(one.constData());
    GstCaps* second = gst_caps_from_string(other.constData());
    const bool same = first != nullptr && second != nullptr && gst_caps_is_equal(first, second);
    if (first != nullptr)
        gst_caps_unref(first);
    if (second != nullptr)
        gst_caps_unref(second);
    return same;
}

GstElement* atReady(GstElement* sink)
{
    gst_object_ref_sink(sink);
    if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_SUCCESS) {
        gst_object_unref(sink);
        return nullptr;
    }
    return sink;
}

void letGo(GstElement* sink)
{
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
}

} // namespace

class ServerSinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_server = startPrivateSoundServer();
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->failure()));
        gst_init(nullptr, nullptr);
        m_own = atReady(gst_element_factory_make("pulsesink", nullptr));
        m_bin = atReady(platform::gst::makeServerSink());
        QVERIFY(m_own != nullptr);
        QVERIFY(m_bin != nullptr);
    }

    void cleanupTestCase()
    {
        if (m_bin != nullptr)
            letGo(m_bin);
        if (m_own != nullptr)
            letGo(m_own);
        m_server.reset();
    }

    void takesWhatTheServersSinkTakes_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("taken");
        const auto pcm = [](const char* rest) -> QByteArray {
            return "audio/x-raw, layout=interleaved, "_ba + rest;
        };
        QTest::newRow("16-bit stereo") << QByteArray(cdQuality) << true;
        QTest::newRow("float 48 kHz") << pcm("format=F32LE, rate=48000, channels=2") << true;
        QTest::newRow("24-bit centre alone")
            << pcm("format=S24_32LE, rate=96000, channels=1, channel-mask=(bitmask)0x4") << true;
        QTest::newRow("8-bit mono") << pcm("format=U8, rate=8000, channels=1") << true;
        QTest::newRow("64-bit float") << pcm("format=F64LE, rate=44100, channels=2") << false;
        QTest::newRow("too many channels") << pcm("format=S16LE, rate=44100, channels=64") << false;
        QTest::newRow("planar")
            << "audio/x-raw, layout=non-interleaved, format=S16LE, rate=44100, channels=2"_ba
            << false;
        QTest::newRow("AC-3 for passthrough")
            << "audio/x-ac3, framed=true, rate=48000, channels=6"_ba << false;
        QTest::newRow("pictures") << "video/x-raw, format=I420, width=64, height=64"_ba << false;
    }
    void takesWhatTheServersSinkTakes()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, taken);
        QCOMPARE(accepts(m_own, format.constData()), taken);
        QCOMPARE(accepts(m_bin, format.constData()), taken);
    }

    void offersWhatTheServersSinkOffers_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::newRow("any PCM") << "audio/x-raw"_ba;
        QTest::newRow("16-bit stereo") << QByteArray(cdQuality);
        QTest::newRow("a rate and channels") << "audio/x-raw, rate=96000, channels=6"_ba;
        QTest::newRow("64-bit float") << "audio/x-raw, format=F64LE"_ba;
        QTest::newRow("AC-3 for passthrough") << "audio/x-ac3"_ba;
        QTest::newRow("PCM or MPEG audio") << "audio/x-raw; audio/mpeg"_ba;
    }
    void offersWhatTheServersSinkOffers()
    {
        QFETCH(QByteArray, filter);
        const QByteArray own = offered(m_own, filter.constData());
        const QByteArray bin = offered(m_bin, filter.constData());
        QVERIFY(!own.isEmpty());
        QVERIFY2(sameCaps(own, bin),
            qPrintable(u"%1\n  against %2"_s.arg(QString::fromUtf8(bin), QString::fromUtf8(own))));
    }

    void plainPcmIsAnsweredWithoutAskingTheServer()
    {
        // The server's own sink asks the server about the sink's formats at every question;
        // with the server stopped, that would wait for good.
        const auto serverPid = pid_t(m_server->pid());
        QCOMPARE(::kill(serverPid, SIGSTOP), 0);
        std::future<bool> answers = std::async(std::launch::async, [bin = m_bin] {
            bool all = true;
            for (int question = 0; question < 10; ++question) {
                all = accepts(bin, cdQuality) && all;
                all = sameCaps(offered(bin, cdQuality), cdQuality) && all;
            }
            return all;
        });
        const bool answered = answers.wait_for(5s) == std::future_status::ready;
        QCOMPARE(::kill(serverPid, SIGCONT), 0);
        QVERIFY2(answered, "the bin waited for the stopped server");
        QVERIFY(answers.get());
    }

private:
    std::unique_ptr<PrivateSoundServer> m_server;
    GstElement* m_own = nullptr;
    GstElement* m_bin = nullptr;
};

} // namespace test

QTEST_APPLESS_MAIN(test::ServerSinkTest)
#include "ServerSinkTest.moc"
