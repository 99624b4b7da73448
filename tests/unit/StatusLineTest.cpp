#include "forms/StatusLine.h"
#include "platform/LocaleRegionalSettings.h"

#include <QTest>

using namespace Qt::StringLiterals;

using platform::LongTimeFormat;

Q_DECLARE_METATYPE(LongTimeFormat)

namespace {

LongTimeFormat twentyFourHour(bool leadingZero = true, const QString& separator = u":"_s)
{
    LongTimeFormat format;
    format.leadingZeroHour = leadingZero;
    format.separator = separator;
    return format;
}

LongTimeFormat twelveHour(bool leadingZero, bool designatorBefore)
{
    LongTimeFormat format;
    format.leadingZeroHour = leadingZero;
    format.twelveHourClock = true;
    format.morningDesignator = QStringLiteral("ÖÖ");
    format.afternoonDesignator = QStringLiteral("ÖS");
    format.designatorBeforeTime = designatorBefore;
    return format;
}

} // namespace

class StatusLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One line for every month and every weekday, each name spelt as written: the dotted
    // capital in "NİSAN", "HAZİRAN", "EKİM", the plain one in "MAYIS", "KASIM", "ARALIK".
    void namesEveryMonthAndWeekday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("line");
        const QStringList expected { u"1 OCAK 2024 Pazartesi"_s, u"6 ŞUBAT 2024 Salı"_s,
            u"6 MART 2024 Çarşamba"_s, u"4 NİSAN 2024 Perşembe"_s, u"3 MAYIS 2024 Cuma"_s,
            u"1 HAZİRAN 2024 Cumartesi"_s, u"7 TEMMUZ 2024 Pazar"_s, u"5 AĞUSTOS 2024 Pazartesi"_s,
            u"10 EYLÜL 2024 Salı"_s, u"9 EKİM 2024 Çarşamba"_s, u"14 KASIM 2024 Perşembe"_s,
            u"27 ARALIK 2024 Cuma"_s };
        const QList<QDate> dates { QDate(2024, 1, 1), QDate(2024, 2, 6), QDate(2024, 3, 6),
            QDate(2024, 4, 4), QDate(2024, 5, 3), QDate(2024, 6, 1), QDate(2024, 7, 7),
            QDate(2024, 8, 5), QDate(2024, 9, 10), QDate(2024, 10, 9), QDate(2024, 11, 14),
            QDate(2024, 12, 27) };
        for (qsizetype month = 0; month < dates.size(); ++month)
            QTest::newRow(qPrintable(expected[month])) << dates[month] << expected[month];
    }
    void namesEveryMonthAndWeekday()
    {
        QFETCH(QDate, date);
        QFETCH(QString, line);
        QCOMPARE(FormatStatusLine(QDateTime(date, QTime(10, 0, 0)), twentyFourHour()),
            line + u" 10:00:00"_s);
    }

    void joinsDateAndTime_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<LongTimeFormat>("format");
        QTest::addColumn<QString>("line");
        QTest::newRow("sunday in january")
            << QDateTime(QDate(2025, 1, 5), QTime(9, 3, 7)) << twentyFourHour()
            << QStringLiteral("5 OCAK 2025 Pazar 09:03:07");
        QTest::newRow("monday, day without leading zero")
            << QDateTime(QDate(2025, 3, 3), QTime(23, 59, 59)) << twentyFourHour()
            << QStringLiteral("3 MART 2025 Pazartesi 23:59:59");
        QTest::newRow("dotted capital in april, tuesday") << QDateTime(QDate(2025, 4, 29),
            QTime(0, 0, 0)) << twentyFourHour() << QStringLiteral("29 NİSAN 2025 Salı 00:00:00");
        QTest::newRow("august wednesday, other separator")
            << QDateTime(QDate(2024, 8, 14), QTime(7, 5, 9)) << twentyFourHour(false, u"."_s)
            << QStringLiteral("14 AĞUSTOS 2024 Çarşamba 7.05.09");
        QTest::newRow("year without leading zeros")
            << QDateTime(QDate(999, 12, 31), QTime(12, 0, 0)) << twentyFourHour()
            << QStringLiteral("31 ARALIK 999 ") + DayNames[QDate(999, 12, 31).dayOfWeek() - 1]
                + QStringLiteral(" 12:00:00");
    }
    void joinsDateAndTime()
    {
        QFETCH(QDateTime, moment);
        QFETCH(LongTimeFormat, format);
        QFETCH(QString, line);
        QCOMPARE(FormatStatusLine(moment, format), line);
    }

    void formatsTimeOfDay_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<LongTimeFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("24h no leading zero")
            << QTime(9, 3, 7) << twentyFourHour(false) << QStringLiteral("9:03:07");
        QTest::newRow("12h afternoon after")
            << QTime(13, 5, 9) << twelveHour(false, false) << QStringLiteral("1:05:09 ÖS");
        QTest::newRow("12h midnight is 12")
            << QTime(0, 0, 1) << twelveHour(false, false) << QStringLiteral("12:00:01 ÖÖ");
        QTest::newRow("12h noon is 12, afternoon")
            << QTime(12, 30, 0) << twelveHour(true, false) << QStringLiteral("12:30:00 ÖS");
        QTest::newRow("12h leading zero, designator before")
            << QTime(8, 15, 45) << twelveHour(true, true) << QStringLiteral("ÖÖ 08:15:45");
        QTest::newRow("12h 11 at night")
            << QTime(23, 0, 0) << twelveHour(false, true) << QStringLiteral("ÖS 11:00:00");
    }
    void formatsTimeOfDay()
    {
        QFETCH(QTime, time);
        QFETCH(LongTimeFormat, format);
        QFETCH(QString, text);
        QCOMPARE(FormatTimeOfDay(time, format), text);
    }

    void reducesLocaleFormats_data()
    {
        QTest::addColumn<QString>("qtFormat");
        QTest::addColumn<LongTimeFormat>("expected");
        QTest::newRow("turkish, time zone dropped")
            << QStringLiteral("HH:mm:ss t") << twentyFourHour();
        QTest::newRow("24h without leading zero")
            << QStringLiteral("H:mm:ss") << twentyFourHour(false);
        QTest::newRow("dots") << QStringLiteral("HH.mm.ss") << twentyFourHour(true, u"."_s);
        QTest::newRow("quoted separator")
            << QStringLiteral("HH' h 'mm' m 'ss") << twentyFourHour(true, u" h "_s);
        QTest::newRow("12h designator after")
            << QStringLiteral("h:mm:ss AP t") << twelveHour(false, false);
        QTest::newRow("12h designator before")
            << QStringLiteral("AP hh:mm:ss") << twelveHour(true, true);
        QTest::newRow("H ignores designator") << QStringLiteral("HH:mm:ss AP") << twentyFourHour();
    }
    void reducesLocaleFormats()
    {
        QFETCH(QString, qtFormat);
        QFETCH(LongTimeFormat, expected);
        QCOMPARE(platform::reduceTimeFormat(qtFormat, QStringLiteral("ÖÖ"), QStringLiteral("ÖS")),
            expected);
    }

    // The locales' own long formats, as Qt knows them whatever the machine has generated.
    void readsRealLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("afternoon");
        QTest::newRow("tr_TR") << u"tr_TR"_s << u"13:05:09"_s;
        QTest::newRow("en_US") << u"en_US"_s << u"1:05:09 PM"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"13:05:09"_s;
    }
    void readsRealLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, afternoon);
        const QLocale real(locale);
        const LongTimeFormat format = platform::reduceTimeFormat(
            real.timeFormat(QLocale::LongFormat), real.amText(), real.pmText());
        QCOMPARE(FormatTimeOfDay(QTime(13, 5, 9), format), afternoon);
    }
};

QTEST_APPLESS_MAIN(StatusLineTest)
#include "StatusLineTest.moc"
