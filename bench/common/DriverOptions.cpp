/*
 * Reads the driver's two options with Qt's command line parser.
 */
#include "DriverOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace bench {

DriverOptions DriverOptions::read(const QCoreApplication& application, const QString& minutesHelp,
    int defaultMinutes, const QString& parts)
{
    QCommandLineParser parser;
    parser.addOption({ u"minutes"_s, minutesHelp, u"N"_s, QString::number(defaultMinutes) });
    parser.addOption({ u"only"_s, u"Run one part: "_s + parts + u'.', u"part"_s });
    parser.addHelpOption();
    // Ends the program itself on --help or an unknown option, so read() returns only for a valid
    // command line.
    parser.process(application);
    // Minutes that are no number become 0, not the default.
    return { parser.value(u"minutes"_s).toInt(), parser.value(u"only"_s) };
}

} // namespace bench
