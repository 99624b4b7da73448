// The player window on the real media layer and its own timers: a finished track is
// followed by the next, wrapping from the last to the first.
#include "FakeServices.h"
#include "support/MediaFiles.h"
#include "support/ModalWatcher.h"
#include "support/PrivatePulse.h"

#include "backends/gst/GstMediaControl.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Application.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;

class AdvanceOnGstTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aTwoItemListPlaysOneTwoOne()
    {
        QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
        test::MediaFiles files;
        const QStringList tracks { files.writeWave(u"bir.wav"_s, 1000),
            files.writeWave(u"iki.wav"_s, 1000) };
        QVERIFY2(files.failure().isEmpty(), qPrintable(files.failure()));

        platform::Services services;
        // Only the media layer is real; the browser, the clock and the regional settings are
        // fakes.
        services.media = platform::createGstMediaControl();
        services.browser = std::make_unique<test::FakeBrowserFactory>();
        services.clock = std::make_unique<test::FakeClock>();
        services.regional = std::make_unique<test::FakeRegionalSettings>();
        // The services must be in place before the forms are created. The inner block ends the
        // application's life before they are replaced by an empty set.
        platform::install(std::move(services));
        test::ModalWatcher modals;
        {
            framework::TApplication application;
            application.CreateForm(Form1);
            application.CreateForm(AboutBox);
            application.CreateForm(Form3);
            for (const QString& track : tracks)
                Form1->ListBox1->Add(track);
            QTest::qWait(600); // a status tick records the list
            Form1->ListBox1->SetItemIndex(0);
            Form1->SpeedButton1Click(nullptr);

            // Each track is followed by the next within half a second of its end.
            QStringList played { Form1->MediaPlayer1->FileName() };
            QElapsedTimer sinceEnd;
            // Three names make two advances: from the first track to the second, then the wrap
            // back to the first.
            while (played.size() < 3) {
                QVERIFY(QTest::qWaitFor(
                    [] { return Form1->MediaPlayer1->Position() == Form1->MediaPlayer1->Length(); },
                    5000));
                // Timed from the moment the end is noticed, not from the start of the track, so
                // the length of the track does not enter the result.
                sinceEnd.start();
                const QString ended = Form1->MediaPlayer1->FileName();
                // This wait is longer than the 700 ms allowed below, so an advance that comes
                // somewhat late fails with its measured time and not with a bare timeout. The 700
                // ms leave 200 ms of slack over the half second expected.
                QVERIFY(QTest::qWaitFor(
                    [&] { return Form1->MediaPlayer1->FileName() != ended; }, 2000));
                QVERIFY2(
                    sinceEnd.elapsed() <= 700, qPrintable(QString::number(sinceEnd.elapsed())));
                played << Form1->MediaPlayer1->FileName();
            }
            QCOMPARE(played, (QStringList { tracks[0], tracks[1], tracks[0] }));
            // Other modal boxes may have come up; only error boxes fail the test.
            QVERIFY(modals.seen.filter(u"ErrorBox"_s).isEmpty());
        }
        platform::install({});
    }

private:
    test::PrivatePulse m_pulse;
};

QTEST_MAIN(AdvanceOnGstTest)
#include "AdvanceOnGstTest.moc"
