#pragma once

#include <QString>

class QCoreApplication;

namespace bench {

// What a driver is asked on its command line: "--minutes N" and "--only PART".
struct DriverOptions
{
    int minutes = 0;
    QString only;

    bool wants(const QString& part) const { return only.isEmpty() || only == part; }

    // Reads the application's command line; `minutesHelp` says what the minutes are for,
    // `parts` names the parts that --only takes.
    static DriverOptions read(const QCoreApplication& application, const QString& minutesHelp,
        int defaultMinutes, const QString& parts);
};

} // namespace bench
