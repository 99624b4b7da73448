/*
 * Cuts the first grapheme off the caller's string and appends it again, copying the display text
 * in between.
 */
#include "Marquee.h"

#include <QTextBoundaryFinder>

QString RotateMarquee(QString& text)
{
    if (text.isEmpty())
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype firstLength = graphemes.toNextBoundary();
    const QString first = text.left(firstLength);
    text.remove(0, firstLength);
    // "abc-" returns "bc-" and leaves "bc-a".
    const QString shown = text;
    text += first;
    return shown;
}
