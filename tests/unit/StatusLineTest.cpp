/*
 * Checks the Turkish status line and the way a locale's time pattern reaches it. reduceTimeFormat
 * turns a Qt pattern into the port's LongTimeFormat, CurrentLongTimeFormat gives the windows their
 * own type of that name, and FormatTimeOfDay and FormatStatusLine write the text. Most tests take
 * one of these steps alone, with formats built by twentyFourHour and twelveHour. readsRealLocales
 * goes the whole way, installing a Services with a LocaleSettings for each row.
 */
#include "forms/StatusLine.h"
#include "backends/system/LocaleRegionalSettings.h"
#include "platform/Platform.h"

#include <QTest>

using namespace Qt::StringLiterals;

using framework::LongTimeFormat;

// Lets both formats serve as test data columns, which hold their values as meta types.
Q_DECLARE_METATYPE(LongTimeFormat)
Q_DECLARE_METATYPE(platform::LongTimeFormat)

namespace {

// The same fields on both sides of the framework: the windows' format and the port's.
template<typename Format = LongTimeFormat>
Format twentyFourHour(bool leadingZero = true, const QString& separator = u":"_s)
{
    // The clock kind and the designators keep the type's defaults, so a comparison with this value
    // also relies on those.
    Format format;
    format.leadingZeroHour = leadingZero;
    format.separator = separator;
    return format;
}

// Leaves the separator at the type's default, for which the rows using this helper expect a colon.
// The default designators are the Turkish ones in capitals.
template<typename Format = LongTimeFormat>
Format twelveHour(bool leadingZero, bool designatorBefore, const QString& morning = u"ÖÖ"_s,
    const QString& afternoon = u"ÖS"_s)
{
    Format format;
    format.leadingZeroHour = leadingZero;
    format.twelveHourClock = true;
    format.morningDesignator = morning;
    format.afternoonDesignator = afternoon;
    format.designatorBeforeTime = designatorBefore;
    return format;
}

// Regional settings of a locale that need not be the system's.
class LocaleSettings final : public platform::RegionalSettings
{
public:
    explicit LocaleSettings(const QLocale& locale)
        : m_locale(locale)
    { }
    platform::LongTimeFormat longTimeFormat() override
    {
        // Takes the same reduction that reducesLocaleFormats tests with fixed patterns, here fed
        // with the pattern and designators of m_locale.
        return platform::reduceTimeFormat(
            m_locale.timeFormat(QLocale::LongFormat), m_locale.amText(), m_locale.pmText());
    }

private:
    QLocale m_locale;
};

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
        // Paired with `dates` by index, so both lists need the same length and order.
        const QStringList expected { u"1 OCAK 2024 Pazartesi"_s, u"6 ŞUBAT 2024 Salı"_s,
            u"6 MART 2024 Çarşamba"_s, u"4 NİSAN 2024 Perşembe"_s, u"3 MAYIS 2024 Cuma"_s,
            u"1 HAZİRAN 2024 Cumartesi"_s, u"7 TEMMUZ 2024 Pazar"_s, u"5 AĞUSTOS 2024 Pazartesi"_s,
            u"10 EYLÜL 2024 Salı"_s, u"9 EKİM 2024 Çarşamba"_s, u"14 KASIM 2024 Perşembe"_s,
            u"27 ARALIK 2024 Cuma"_s };
        // The first seven dates fall on Monday to Sunday in turn, so a year of months covers the
        // whole week as well.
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
        // The time is the same in each row, which leaves the date part as the only thing that
        // varies.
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
        // Midnight on the 24-hour clock stays "00", unlike the 12-hour rows further down.
        QTest::newRow("dotted capital in april, tuesday") << QDateTime(QDate(2025, 4, 29),
            QTime(0, 0, 0)) << twentyFourHour() << QStringLiteral("29 NİSAN 2025 Salı 00:00:00");
        // Only the hour loses its leading zero: 7:05:09 becomes "7.05.09", with minutes and
        // seconds still two digits wide.
        QTest::newRow("august wednesday, other separator")
            << QDateTime(QDate(2024, 8, 14), QTime(7, 5, 9)) << twentyFourHour(false, u"."_s)
            << QStringLiteral("14 AĞUSTOS 2024 Çarşamba 7.05.09");
        // The weekday is looked up instead of written out: dayOfWeek() runs from 1 for Monday to 7
        // for Sunday, while DayNames starts at index 0. The year must appear as "999", not "0999".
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
        // 13 less 12 gives the hour 1, and the designator follows after a space.
        QTest::newRow("12h afternoon after")
            << QTime(13, 5, 9) << twelveHour(false, false) << QStringLiteral("1:05:09 ÖS");
        // Hour 0 is written as 12 with the morning designator; taking the hour modulo 12 alone
        // would give "0:00:01".
        QTest::newRow("12h midnight is 12")
            << QTime(0, 0, 1) << twelveHour(false, false) << QStringLiteral("12:00:01 ÖÖ");
        // Hour 12 keeps its number but already belongs to the afternoon, so the designator changes
        // at 12 and not at 13.
        QTest::newRow("12h noon is 12, afternoon")
            << QTime(12, 30, 0) << twelveHour(true, false) << QStringLiteral("12:30:00 ÖS");
        // Leading zero and designator side are independent settings; here both are on, giving "08"
        // after "ÖÖ ".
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
        QTest::addColumn<platform::LongTimeFormat>("expected");
        using Port = platform::LongTimeFormat;
        // In a Qt pattern "t" stands for the time zone, which the reduced format has no place for.
        QTest::newRow("turkish, time zone dropped")
            << QStringLiteral("HH:mm:ss t") << twentyFourHour<Port>();
        QTest::newRow("24h without leading zero")
            << QStringLiteral("H:mm:ss") << twentyFourHour<Port>(false);
        QTest::newRow("dots") << QStringLiteral("HH.mm.ss") << twentyFourHour<Port>(true, u"."_s);
        // A bare space between the fields is kept as the separator, whereas the spaces around the
        // unit words in the next row go with the words.
        QTest::newRow("space") << QStringLiteral("HH mm ss") << twentyFourHour<Port>(true, u" "_s);
        QTest::newRow("quoted unit words become the colon")
            << QStringLiteral("HH' h 'mm' m 'ss") << twentyFourHour<Port>();
        QTest::newRow("one unit letter becomes the colon")
            << QStringLiteral("H'h'mm'm'ss") << twentyFourHour<Port>(false);
        // These unit characters stand unquoted in the pattern, and the one after the seconds is
        // dropped too.
        QTest::newRow("unit characters become the colon")
            << QStringLiteral("H時mm分ss秒") << twentyFourHour<Port>(false);
        // "AP" asks for capitals, so the mixed-case "Öö" and "Ös" passed by the test become the
        // "ÖÖ" and "ÖS" that twelveHour has by default.
        QTest::newRow("12h designator after")
            << QStringLiteral("h:mm:ss AP t") << twelveHour<Port>(false, false);
        QTest::newRow("12h designator before")
            << QStringLiteral("AP hh:mm:ss") << twelveHour<Port>(true, true);
        // "H" means the 24-hour clock even beside a designator, so the result has to equal the
        // plain 24-hour format.
        QTest::newRow("H ignores designator")
            << QStringLiteral("HH:mm:ss AP") << twentyFourHour<Port>();
        // "ap" asks for small letters, so "Öö" becomes "öö" and "Ös" becomes "ös".
        QTest::newRow("small-letter designator")
            << QStringLiteral("h:mm:ss ap") << twelveHour<Port>(false, false, u"öö"_s, u"ös"_s);
        // "B" leaves the designators in the case they came in and puts them before the time. The
        // zone goes together with its brackets.
        QTest::newRow("day period before, no space")
            << QStringLiteral("Bh:mm:ss [t]") << twelveHour<Port>(false, true, u"Öö"_s, u"Ös"_s);
    }
    void reducesLocaleFormats()
    {
        QFETCH(QString, qtFormat);
        QFETCH(platform::LongTimeFormat, expected);
        // Designators in mixed case show which case the format asks for.
        QCOMPARE(platform::reduceTimeFormat(qtFormat, u"Öö"_s, u"Ös"_s), expected);
    }

    // The locales' own long formats, as Qt knows them whatever the machine has generated,
    // through the framework to the windows: unit words give way to the colon, the 12-hour
    // clock and the designator's side and case stay the locale's.
    void readsRealLocales_data()
    {
        // Each locale is tried with two times: 9:03:07 shows whether the hour has a leading zero,
        // and 13:05:09 whether the clock has 12 or 24 hours.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("morning");
        QTest::addColumn<QString>("afternoon");
        // The texts follow Qt's own locale data, so a Qt release with newer data can change what a
        // row should expect.
        QTest::newRow("tr_TR") << u"tr_TR"_s << u"09:03:07"_s << u"13:05:09"_s;
        QTest::newRow("en_US") << u"en_US"_s << u"9:03:07 AM"_s << u"1:05:09 PM"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"09:03:07"_s << u"13:05:09"_s;
        QTest::newRow("ja_JP") << u"ja_JP"_s << u"9:03:07"_s << u"13:05:09"_s;
        QTest::newRow("ko_KR") << u"ko_KR"_s << u"오전 9:03:07"_s << u"오후 1:05:09"_s;
        QTest::newRow("fr_CA") << u"fr_CA"_s << u"09:03:07"_s << u"13:05:09"_s;
        QTest::newRow("th_TH") << u"th_TH"_s << u"9:03:07"_s << u"13:05:09"_s;
        QTest::newRow("lo_LA") << u"lo_LA"_s << u"9:03:07"_s << u"13:05:09"_s;
        QTest::newRow("zh_TW") << u"zh_TW"_s << u"上午 9:03:07"_s << u"下午 1:05:09"_s;
        QTest::newRow("en_AU") << u"en_AU"_s << u"9:03:07 AM"_s << u"1:05:09 PM"_s;
        QTest::newRow("en_IN") << u"en_IN"_s << u"9:03:07 AM"_s << u"1:05:09 PM"_s;
        QTest::newRow("en_CA") << u"en_CA"_s << u"9:03:07 A.M."_s << u"1:05:09 P.M."_s;
        QTest::newRow("el_GR") << u"el_GR"_s << u"9:03:07 Π.Μ."_s << u"1:05:09 Μ.Μ."_s;
        // A dot is a real separator and not a unit word, so it survives the reduction.
        QTest::newRow("fi_FI, dots") << u"fi_FI"_s << u"9.03.07"_s << u"13.05.09"_s;
    }
    void readsRealLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, morning);
        QFETCH(QString, afternoon);
        platform::Services services;
        // Only the regional settings are filled in; the other services stay as a new Services has
        // them.
        services.regional = std::make_unique<LocaleSettings>(QLocale(locale));
        // Has to come before CurrentLongTimeFormat(), which takes its format from the installed
        // settings. The Services is moved because it owns the settings through a unique_ptr.
        platform::install(std::move(services));
        const LongTimeFormat format = framework::CurrentLongTimeFormat();
        QCOMPARE(FormatTimeOfDay(QTime(9, 3, 7), format), morning);
        QCOMPARE(FormatTimeOfDay(QTime(13, 5, 9), format), afternoon);
        // Once both comparisons have passed, an empty Services replaces the one with this row's
        // locale.
        platform::install({});
    }
};

QTEST_APPLESS_MAIN(StatusLineTest)
#include "StatusLineTest.moc"
