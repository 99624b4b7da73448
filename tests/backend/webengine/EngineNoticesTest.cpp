// The browser engine's start-up notices stay off the terminal; every other message, real
// errors above all, still reaches it.
#include "backends/webengine/EngineNotices.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// What reached the handler that writes to the terminal, as "category: text".
QStringList& reached()
{
    // A message handler is a plain function with no user data, so the list it fills has to be
    // static. It outlives each row.
    static QStringList messages;
    return messages;
}

void terminal(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    reached() << QString::fromLatin1(context.category) + u": "_s + message;
}

} // namespace

// Each row sends one message through Qt's logging and compares what arrives at terminal() with
// what should. The rows vary type, category and text separately, to show that a match in one or
// two of them is not enough to hold a message back.
class EngineNoticesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The order matters: installed after the call, terminal would replace any handler the call
        // had put in place.
        qInstallMessageHandler(terminal);
        platform::quietenBrowserEngineNotices();
    }

    void onlyTheEnginesStartNoticesAreKeptBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reachesTheTerminal");
        const QByteArray general = "default";
        const QByteArray context = "qt.webenginecontext";
        QTest::newRow("share-context advice")
            << int(QtWarningMsg) << general
            << u"Qt WebEngine seems to be initialized from a plugin. Please set "
               "Qt::AA_ShareOpenGLContexts using QCoreApplication::setAttribute."_s
            << false;
        QTest::newRow("sandbox notice as root")
            << int(QtInfoMsg) << general << u"Sandboxing disabled by user."_s << false;
        QTest::newRow("the engine's settings dump")
            << int(QtInfoMsg) << context << u"\n\nGL Type: disabled\nInit Parameters:"_s << false;
        // Shares its category with the settings dump above, so the category alone must not silence
        // a message.
        QTest::newRow("the engine's own warning")
            << int(QtWarningMsg) << context << u"Could not start the engine"_s << true;
        QTest::newRow("a real warning")
            << int(QtWarningMsg) << general << u"Help browser engine not loaded"_s << true;
        // The text begins like the advice held back above, but as a critical message it has to get
        // through.
        QTest::newRow("a critical message that quotes the advice")
            << int(QtCriticalMsg) << general
            << u"Qt WebEngine seems to be initialized from a plugin."_s << true;
        // The same type and text as the sandbox notice; only the category differs.
        QTest::newRow("another category's information")
            << int(QtInfoMsg) << QByteArray("qt.qpa.xcb") << u"Sandboxing disabled by user."_s
            << true;
    }
    void onlyTheEnginesStartNoticesAreKeptBack()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, category);
        QFETCH(QString, text);
        QFETCH(bool, reachesTheTerminal);
        reached().clear();
        // Building the logger directly lets a row name any category, with no QLoggingCategory
        // whose settings could drop the message first.
        const QMessageLogger logger(__FILE__, __LINE__, Q_FUNC_INFO, category.constData());
        const QByteArray bytes = text.toUtf8();
        switch (QtMsgType(type)) {
        case QtInfoMsg:
            // The text goes in as an argument, so a percent sign in it would not be taken for a
            // format.
            logger.info("%s", bytes.constData());
            break;
        case QtCriticalMsg:
            logger.critical("%s", bytes.constData());
            break;
        // Stands for QtWarningMsg, the one other type the rows use.
        default:
            logger.warning("%s", bytes.constData());
            break;
        }
        const QStringList expected = reachesTheTerminal
            ? QStringList { QString::fromLatin1(category) + u": "_s + text }
            : QStringList {};
        // Comparing whole lists also fails a message that arrives twice or with its text changed.
        QCOMPARE(reached(), expected);
    }
};

} // namespace test

QTEST_APPLESS_MAIN(test::EngineNoticesTest)
#include "EngineNoticesTest.moc"
