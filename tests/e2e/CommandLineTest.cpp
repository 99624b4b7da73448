// The real program asked for help, for its version, or given an option it does not know:
// it answers in Turkish and ends, with no display, no sound server and no session bus.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class CommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersAndEndsWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // its first line
        QTest::addColumn<QString>("errors"); // its first line
        const QString usage = u"Kullanım: ezgivar [SEÇENEK…] [DOSYA…]"_s;
        const QString version = u"Ezgivar 1.0.0.1"_s;
        QTest::newRow("--help") << QStringList { u"--help"_s } << 0 << usage << QString();
        QTest::newRow("-h, before files")
            << QStringList { u"-h"_s, u"a.mp3"_s } << 0 << usage << QString();
        QTest::newRow("--version") << QStringList { u"--version"_s } << 0 << version << QString();
        QTest::newRow("-v") << QStringList { u"-v"_s } << 0 << version << QString();
        QTest::newRow("an unknown long option") << QStringList { u"--karistir"_s,
            u"a.mp3"_s } << 2 << QString() << u"ezgivar: bilinmeyen seçenek: --karistir"_s;
        QTest::newRow("an unknown short option")
            << QStringList { u"-x"_s } << 2 << QString() << u"ezgivar: bilinmeyen seçenek: -x"_s;
        QTest::newRow("a value for an option that takes none")
            << QStringList { u"--help=evet"_s } << 2 << QString()
            << u"ezgivar: bu seçenek değer almaz: --help=evet"_s;
    }
    void answersAndEndsWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Nothing to reach: a player that started would fail at once without a display.
        QProcessEnvironment environment;
        environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent"_s);
        environment.insert(u"PULSE_SERVER"_s, u"unix:/nonexistent"_s);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(EZGIVAR_BINARY), arguments);
        QVERIFY(program.waitForFinished(10'000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QCOMPARE(out.section(u'\n', 0, 0), output);
        QCOMPARE(err.section(u'\n', 0, 0), errors);
        if (exitCode == 2) {
            // The one-line complaint, then the usage.
            QCOMPARE(err.section(u'\n', 1, 1), u"Kullanım: ezgivar [SEÇENEK…] [DOSYA…]"_s);
        } else {
            QVERIFY(out.endsWith(u'\n'));
        }
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
