#pragma once

#include <QString>
#include <QTemporaryDir>

namespace test {

// A Turkish desktop for the test's process and the programs it starts: tr_TR.UTF-8 compiled
// with localedef into a folder of the test's own (LOCPATH), and the locale variables set to
// it. Made before Qt, GStreamer or the C library read the locale, that is first in main().
class TurkishLocale
{
public:
    TurkishLocale();

    bool isReady() const { return m_failure.isEmpty(); }
    // Why the locale could not be made; empty when it is ready.
    QString failure() const { return m_failure; }

private:
    QTemporaryDir m_dir;
    QString m_failure;
};

} // namespace test
