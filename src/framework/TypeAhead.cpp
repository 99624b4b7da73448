/*
 * Finds list items by typed prefix, folding both sides alike before comparing.
 */
#include "TypeAhead.h"

namespace framework {

QString foldCaseTurkish(const QString& text)
{
    QString folded = text;
    folded.replace(u'I', u'ı').replace(u'\u0130', u'i');
    return folded.toCaseFolded();
}

qsizetype firstItemStartingWith(const QStringList& items, const QString& prefix)
{
    const QString wanted = foldCaseTurkish(prefix);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (foldCaseTurkish(items.at(i)).startsWith(wanted))
            return i;
    }
    return -1;
}

QString TypeAheadBuffer::type(const QString& typed, qint64 nowMs)
{
    // Each call renews the pause: typing at 0, 400 and 800 ms builds one text.
    if (m_text.isEmpty() || nowMs - m_lastMs >= PauseMs)
        m_text.clear();
    m_text += typed;
    m_lastMs = nowMs;
    return m_text;
}

} // namespace framework
