/*
 * Reduces the system locale's long time format to the few parts held in a LongTimeFormat. The
 * format is first split into runs of equal letters, then the first hour, minute and designator
 * runs decide the fields. A part the format lacks keeps its default from LongTimeFormat.
 */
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
    // "HH:mm:ss" gives H (count 2, start 0), m (2, 3) and s (2, 6). Quotes only toggle the state,
    // so letters inside them yield no token.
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
    // The pointers below point into this vector, so it must outlive them and stay unchanged.
    const std::vector<Token> tokens = tokensOf(format);
    const Token* hour = nullptr;
    const Token* minute = nullptr;
    const Token* designator = nullptr;
    for (const Token& token : tokens) {
        // Hour and designator match in either case, but minutes only as lower-case "m", since "M"
        // is the month in Qt formats.
        const QChar letter = token.letter.toLower();
        if (!hour && letter == u'h')
            hour = &token;
        else if (!minute && token.letter == u'm')
            minute = &token;
        else if (!designator && letter == u'a')
            designator = &token;
    }
    if (hour) {
        result.leadingZeroHour = hour->count >= 2;
        // "H" counts 0..23 even beside a designator; "h" runs 1..12 only with one.
        result.twelveHourClock = designator && hour->letter == u'h';
        // For "h:mm:ss AP t" the hour ends at 1 and the minute starts at 2, which leaves ":". With
        // nothing between them the default separator stays.
        if (minute && minute->start > hour->start) {
            const QString separator = literalBetween(format, *hour, *minute);
            if (!separator.isEmpty())
                result.separator = separator;
        }
    }
    // True only if both hour and designator were found, so both pointers can be dereferenced here.
    if (result.twelveHourClock) {
        result.morningDesignator = morningDesignator;
        result.afternoonDesignator = afternoonDesignator;
        result.designatorBeforeTime = designator->start < hour->start;
    }
    return result;
}

std::unique_ptr<RegionalSettings> createLocaleRegionalSettings()
{
    return std::make_unique<LocaleRegionalSettings>();
}

} // namespace platform
