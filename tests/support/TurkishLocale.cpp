/*
 * Compiles the locale into the object's temporary folder and sets the variables only after
 * localedef has exited with 0, so a failure leaves the environment as it was. The folder is
 * removed with the object, which must outlive every use of LOCPATH.
 */
#include "TurkishLocale.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace test {

TurkishLocale::TurkishLocale()
{
    if (!m_dir.isValid()) {
        m_failure = u"no temporary folder"_s;
        return;
    }
    QProcess localedef;
    localedef.start(u"localedef"_s,
        { u"-i"_s, u"tr_TR"_s, u"-f"_s, u"UTF-8"_s, m_dir.filePath(u"tr_TR.UTF-8"_s) });
    if (!localedef.waitForFinished(60'000) || localedef.exitStatus() != QProcess::NormalExit
        || localedef.exitCode() != 0) {
        // The prefix keeps m_failure non-empty even when localedef printed nothing, as isReady()
        // tests for that.
        m_failure
            = u"localedef failed: "_s + QString::fromLocal8Bit(localedef.readAllStandardError());
        return;
    }
    qputenv("LOCPATH", m_dir.path().toLocal8Bit());
    qputenv("LANG", "tr_TR.UTF-8");
    qputenv("LC_ALL", "tr_TR.UTF-8");
    qputenv("LANGUAGE", "tr");
}

} // namespace test
