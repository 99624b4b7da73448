#include "platform/webengine/BrowserLoader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// The engine starts processes of its own on its first load; a loaded machine needs a while.
constexpr int LoadTimeoutMs = 15000;

const QUrl& helpPage()
{
    static const QUrl page = QUrl::fromLocalFile(QStringLiteral(EZGIVAR_HELP_PAGE));
    return page;
}

bool engineLibraryMapped()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// A shown window holding one view, as the help window holds its browser: the view goes
// before the window.
struct HostedView
{
    explicit HostedView(platform::BrowserFactory& factory)
    {
        auto* fill = new QVBoxLayout(&window);
        view = factory.createView(&window);
        fill->addWidget(view->widget());
        window.resize(640, 480);
        window.show();
    }

    QWidget* widget() const { return view->widget(); }
    // The engine view tells its address and title through its meta-object only: the test,
    // like the player, does not link the engine.
    QUrl address() const { return widget()->property("url").toUrl(); }
    QString title() const { return widget()->property("title").toString(); }

    QWidget window;
    std::unique_ptr<platform::BrowserView> view;
};

// A blank view shows one colour.
qsizetype coloursShown(QWidget* widget)
{
    const QImage shot = widget->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    }
    return colours.size();
}

bool anyMessageBoxShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
        [](QWidget* window) { return qobject_cast<QMessageBox*>(window) != nullptr; });
}

} // namespace

class HelpBrowserTest : public QObject
{
    Q_OBJECT

public:
    // Before the QApplication, as main() does.
    static void initMain() { platform::prepareBrowserEngine(); }

private Q_SLOTS:
    void init();
    void cleanup();

    // Runs first: once loaded, the engine stays for the rest of the run.
    void engineIsLoadedByTheFirstViewOnly();
    void showsTheHelpPage();
    void missingPageShowsTheEnginesErrorPageAndReportsNothing();
    void inPageLinkAndBackFollowTheHistory();
    void standsInWithTurkishErrorPageWhenPluginCannotBeLoaded_data();
    void standsInWithTurkishErrorPageWhenPluginCannotBeLoaded();

private:
    void requireEngine();
    // Navigates and waits for the end of the load; returns whether it succeeded.
    static bool load(HostedView& host, const QUrl& address);

    std::unique_ptr<platform::BrowserFactory> m_factory;
};

void HelpBrowserTest::init()
{
    qunsetenv("EZGIVAR_PLUGIN_PATH");
}

void HelpBrowserTest::cleanup()
{
    qunsetenv("EZGIVAR_PLUGIN_PATH");
}

void HelpBrowserTest::requireEngine()
{
    if (!EZGIVAR_WEBENGINE_BUILT)
        QSKIP("built without the browser engine plugin");
    // The engine, loaded late on purpose, says it would rather have been set up at start-up;
    // the share context the plugin provides is what it needs.
    QTest::failOnWarning(QRegularExpression(u"engine not loaded"_s));
    if (!m_factory)
        m_factory = platform::createBrowserFactory();
}

bool HelpBrowserTest::load(HostedView& host, const QUrl& address)
{
    QSignalSpy finished(host.widget(), SIGNAL(loadFinished(bool)));
    host.view->navigate(address);
    if (!finished.wait(LoadTimeoutMs) && finished.isEmpty())
        return false;
    return finished.constFirst().constFirst().toBool();
}

void HelpBrowserTest::engineIsLoadedByTheFirstViewOnly()
{
    QVERIFY2(!engineLibraryMapped(), "the engine came with the loader");
    requireEngine();
    QVERIFY2(!engineLibraryMapped(), "the engine came with the factory");

    HostedView host(*m_factory);

    QVERIFY(host.widget()->inherits("QWebEngineView"));
    QVERIFY(engineLibraryMapped());
}

void HelpBrowserTest::showsTheHelpPage()
{
    requireEngine();
    HostedView host(*m_factory);

    QVERIFY(load(host, helpPage()));

    // Read from the page's own <title>: the page parsed as UTF-8.
    QTRY_COMPARE(host.title(), u"Ezgivar Yardım"_s);
    QCOMPARE(host.address(), helpPage());
}

void HelpBrowserTest::missingPageShowsTheEnginesErrorPageAndReportsNothing()
{
    requireEngine();
    QTemporaryDir startFolder;
    QVERIFY(startFolder.isValid());
    const QUrl missing = QUrl::fromLocalFile(startFolder.filePath(u"yardim/yardim.htm"_s));
    HostedView host(*m_factory);

    QVERIFY(!load(host, missing));

    QCOMPARE(host.address(), missing);
    // The engine's own page, painted when the engine gets to it.
    QTRY_VERIFY_WITH_TIMEOUT(coloursShown(host.widget()) > 1, LoadTimeoutMs);
    QVERIFY(host.widget()->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!anyMessageBoxShown());
}

void HelpBrowserTest::inPageLinkAndBackFollowTheHistory()
{
    requireEngine();
    HostedView host(*m_factory);
    // Keys go to the active window; without a window manager nobody else activates it.
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    QVERIFY(load(host, helpPage()));
    QWidget* page = host.widget()->focusProxy();
    QVERIFY(page);
    page->setFocus();

    // The first link of the page is the first entry of its table of contents.
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(host.address().fragment(), u"baslarken"_s, LoadTimeoutMs);
    QCOMPARE(host.address().adjusted(QUrl::RemoveFragment), helpPage());

    QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(host.address(), helpPage(), LoadTimeoutMs);
    QTest::keyClick(page, Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(host.address().fragment(), u"baslarken"_s, LoadTimeoutMs);
}

void HelpBrowserTest::standsInWithTurkishErrorPageWhenPluginCannotBeLoaded_data()
{
    // Written under the plugin's file name, unless null.
    QTest::addColumn<QByteArray>("pluginFileContents");

    QTest::newRow("no plugin in the folder") << QByteArray();
    QTest::newRow("a file that is no library") << QByteArray("not a library\n");
    QFile otherPlugin(
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/imageformats/libqico.so"_s);
    QVERIFY(otherPlugin.open(QIODevice::ReadOnly));
    QTest::newRow("a Qt plugin of another kind") << otherPlugin.readAll();
}

void HelpBrowserTest::standsInWithTurkishErrorPageWhenPluginCannotBeLoaded()
{
    QFETCH(QByteArray, pluginFileContents);
    QTemporaryDir pluginFolder;
    QVERIFY(pluginFolder.isValid());
    const QString pluginFile = pluginFolder.filePath(QStringLiteral(EZGIVAR_BROWSER_PLUGIN_FILE));
    if (!pluginFileContents.isNull()) {
        QFile file(pluginFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(pluginFileContents), pluginFileContents.size());
    }
    qputenv("EZGIVAR_PLUGIN_PATH", QFile::encodeName(pluginFolder.path()));
    // The warning names the file it tried.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(u"engine not loaded.*"_s + QRegularExpression::escape(pluginFile)));
    const QUrl address = QUrl::fromLocalFile(u"/nerede/yardim/yardim.htm"_s);

    const std::unique_ptr<platform::BrowserFactory> factory = platform::createBrowserFactory();
    HostedView host(*factory);
    host.view->navigate(address);

    auto* standIn = qobject_cast<QTextBrowser*>(host.widget());
    QVERIFY(standIn);
    const QString shown = standIn->toPlainText();
    QVERIFY2(shown.contains(u"Yardım görüntüleyicisi başlatılamadı"_s), qUtf8Printable(shown));
    QVERIFY2(shown.contains(u"/nerede/yardim/yardim.htm"_s), qUtf8Printable(shown));
    QVERIFY(!anyMessageBoxShown());
}

} // namespace test

QTEST_MAIN(test::HelpBrowserTest)
#include "HelpBrowserTest.moc"
