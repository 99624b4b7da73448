#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// Folds a text for comparisons that ignore case the Turkish way: "I" pairs with "ı" and
// "İ" with "i", every other letter with its usual other case.
QString foldCaseTurkish(const QString& text);

// The first of `items` whose text starts with `prefix`, ignoring case; -1 when none does.
qsizetype firstItemStartingWith(const QStringList& items, const QString& prefix);

// The characters typed into a list: they add up to one search text until a pause of
// half a second or more starts a new one.
class TypeAheadBuffer
{
public:
    static constexpr qint64 PauseMs = 500;

    // The search text after `typed` arrived at `nowMs` (a monotonic clock).
    QString type(const QString& typed, qint64 nowMs);

private:
    QString m_text;
    qint64 m_lastMs = 0;
};

} // namespace framework
