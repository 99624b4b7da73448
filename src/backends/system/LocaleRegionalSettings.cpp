#include "LocaleRegionalSettings.h"

#include <QLocale>

#include <vector>

namespace platform {
namespace {

bool isQuote(QChar c)
{
    return c == u'\'';
}

// The format's unquoted pattern letters with their positions; quoted text is skipped.
struct Token
{
    QChar letter;
    qsizetype count;
    qsizetype start;
};

std::vector<Token> tokensOf(const QString& format)
{
    std::vector<Token> tokens;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (isQuote(c)) {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < format.size() && format[end] == c)
            ++end;
        if (!quoted && c.isLetter())
            tokens.push_back({ c, end - i, i });
        i = end;
    }
    return tokens;
}

// The literal text between two tokens, quotes removed.
QString literalBetween(const QString& format, const Token& from, const Token& to)
{
    QString text = format.mid(from.start + from.count, to.start - from.start - from.count);
    text.remove(u'\'');
    return text;
}

// "AP" and "ap" are Qt's designators; "B", the day period of the common locale data, is
// what some locales' 12-hour formats use instead (zh_TW "Bh:mm:ss"), which Qt writes as it
// stands.
bool isDesignator(QChar letter)
{
    return letter == u'a' || letter == u'A' || letter == u'B';
}

// The designator as Qt writes it for the format's letter: "AP" in capitals, "ap" in small
// letters, a day period as the locale has it.
QString inCaseOf(const Token& designator, const QString& text)
{
    if (designator.letter == u'A')
        return text.toUpper();
    if (designator.letter == u'a')
        return text.toLower();
    return text;
}

class LocaleRegionalSettings final : public RegionalSettings
{
public:
    LongTimeFormat longTimeFormat() override
    {
        const QLocale locale = QLocale::system();
        return reduceTimeFormat(
            locale.timeFormat(QLocale::LongFormat), locale.amText(), locale.pmText());
    }
};

} // namespace

LongTimeFormat reduceTimeFormat(
    const QString& format, const QString& morningDesignator, const QString& afternoonDesignator)
{
    LongTimeFormat result;
    const std::vector<Token> tokens = tokensOf(format);
    const Token* hour = nullptr;
    const Token* minute = nullptr;
    const Token* designator = nullptr;
    for (const Token& token : tokens) {
        const QChar letter = token.letter.toLower();
        if (!hour && letter == u'h')
            hour = &token;
        else if (!minute && token.letter == u'm')
            minute = &token;
        else if (!designator && isDesignator(token.letter))
            designator = &token;
    }
    if (hour) {
        result.leadingZeroHour = hour->count >= 2;
        // "H" counts 0..23 even beside a designator; "h" runs 1..12 only with one.
        result.twelveHourClock = designator && hour->letter == u'h';
        if (minute && minute->start > hour->start) {
            const QString separator = literalBetween(format, *hour, *minute);
            // Unit words ("13時05分", "13 h 05 min") make no separator; the clock's own
            // colon stands in for them.
            if (separator.size() == 1 && !separator[0].isLetterOrNumber())
                result.separator = separator;
        }
    }
    if (result.twelveHourClock) {
        result.morningDesignator = inCaseOf(*designator, morningDesignator);
        result.afternoonDesignator = inCaseOf(*designator, afternoonDesignator);
        result.designatorBeforeTime = designator->start < hour->start;
    }
    return result;
}

std::unique_ptr<RegionalSettings> createLocaleRegionalSettings()
{
    return std::make_unique<LocaleRegionalSettings>();
}

} // namespace platform
