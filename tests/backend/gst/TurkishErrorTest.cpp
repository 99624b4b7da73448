// On a Turkish desktop the media layer's reasons are GStreamer's own texts in Turkish, as
// GStreamer translates them. Checked here once; the other tests compare GStreamer's errors
// by their domain and code.
#include "backends/gst/GstMediaControl.h"
#include "support/TurkishLocale.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace test {

class TurkishErrorTest : public QObject
{
    Q_OBJECT

public:
    explicit TurkishErrorTest(const TurkishLocale& locale)
        : m_locale(locale)
    { }

private Q_SLOTS:
    void aMissingFileIsReportedInTurkish()
    {
        QVERIFY2(m_locale.isReady(), qPrintable(m_locale.failure()));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto media = platform::createGstMediaControl();
        auto [device, error] = media->open(folder.filePath(u"yok.mp3"_s));
        QVERIFY(!device);
        QCOMPARE(error, u"Kaynak bulunamadı."_s);
    }

private:
    const TurkishLocale& m_locale;
};

} // namespace test

int main(int argc, char* argv[])
{
    // Before Qt sets the C library's locale from the environment.
    const test::TurkishLocale turkish;
    QCoreApplication application(argc, argv);
    test::TurkishErrorTest tests(turkish);
    return QTest::qExec(&tests, argc, argv);
}

#include "TurkishErrorTest.moc"
