// On a Turkish desktop the platform's texts are Turkish: Qt's open dialog and the error box's
// button. The program's own texts are Turkish everywhere and keep the informational box's
// "OK"; the status line's time follows the locale's format.
#include "support/ModalWatcher.h"
#include "support/TurkishLocale.h"

#include "backends/system/LocaleRegionalSettings.h"
#include "backends/system/QtTranslations.h"
#include "forms/StatusLine.h"
#include "framework/Application.h"
#include "framework/DateTime.h"
#include "framework/EventGuard.h"
#include "framework/MessageDialog.h"
#include "framework/OpenDialog.h"
#include "platform/Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// The texts of the buttons of `box` that are shown, in their order.
QStringList buttonTexts(QWidget* box)
{
    QStringList texts;
    for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    }
    return texts;
}

} // namespace

class TurkishDesktopTest : public QObject
{
    Q_OBJECT

public:
    explicit TurkishDesktopTest(const TurkishLocale& locale)
        : m_locale(locale)
    { }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_locale.isReady(), qPrintable(m_locale.failure()));
        QCOMPARE(QLocale::system().name(), u"tr_TR"_s);
        m_application.SetTitle(u"Ezgivar"_s);
    }

    void theOpenDialogSpeaksTurkish()
    {
        framework::TOpenDialog open(nullptr);
        open.SetFilter(u"Tüm Müzik Parçaları|*.mp3;*.wav;*.rmi;*.midi"_s);
        ModalWatcher boxes;
        QStringList labels;
        QStringList buttons;
        boxes.answer = [&](QWidget* box) {
            for (const char* name : { "lookInLabel", "fileNameLabel", "fileTypeLabel" }) {
                const auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
                // As shown: the access-key marker is underlined, not written.
                labels << (label ? label->text().remove(u'&') : QString());
            }
            buttons = buttonTexts(box);
            qobject_cast<QDialog*>(box)->reject();
            return true;
        };
        QVERIFY(!open.Execute());
        QCOMPARE(
            labels, (QStringList { u"Arama konumu:"_s, u"Dosya adı:"_s, u"Dosyaların türü:"_s }));
        QVERIFY2(buttons.contains(u"&Aç"_s) && buttons.contains(u"İptal"_s),
            qPrintable(buttons.join(u", "_s)));
    }

    void theErrorBoxSaysTamamAndTheMessageKeepsOK()
    {
        ModalWatcher boxes;
        QStringList errorButtons;
        QStringList messageButtons;
        boxes.answer = [&](QWidget* box) {
            (qobject_cast<QMessageBox*>(box) ? errorButtons : messageButtons) = buttonTexts(box);
            return false;
        };
        framework::showErrorBox(u"Dosya açılamadı"_s);
        framework::ShowMessage(u"Başlatmak İçin Şarkı Listesine Şarkı Ekleyiniz"_s);
        QCOMPARE(errorButtons, QStringList { u"Tamam"_s });
        QCOMPARE(messageButtons, QStringList { u"OK"_s });
    }

    void theStatusLineTellsTheTimeTheTurkishWay()
    {
        // The user's regional settings as the program installs them, read as the windows do.
        platform::Services services;
        services.regional = platform::createLocaleRegionalSettings();
        platform::install(std::move(services));
        const framework::LongTimeFormat format = framework::CurrentLongTimeFormat();
        platform::install({});
        QCOMPARE(FormatStatusLine(QDateTime(QDate(2025, 1, 5), QTime(9, 3, 7)), format),
            u"5 OCAK 2025 Pazar 09:03:07"_s);
        QCOMPARE(FormatTimeOfDay(QTime(13, 5, 9), format), u"13:05:09"_s);
    }

private:
    const TurkishLocale& m_locale;
    framework::TApplication m_application;
};

} // namespace test

int main(int argc, char* argv[])
{
    // Before Qt reads the locale.
    const test::TurkishLocale turkish;
    QApplication application(argc, argv);
    // As the program does at start-up.
    platform::installQtTranslation(u"qtbase"_s);
    test::TurkishDesktopTest tests(turkish);
    return QTest::qExec(&tests, argc, argv);
}

#include "TurkishDesktopTest.moc"
