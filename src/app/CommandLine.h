#pragma once

#include <QString>
#include <QStringList>

namespace app {

// What the program's arguments ask for: `ezgivar [-h|--help] [-v|--version] [FILE…]`.
struct CommandLine
{
    enum class Action {
        Run, // start a player (or hand the files to the one that runs)
        Help, // print `output` on standard output, exit 0
        Version, // print `output` on standard output, exit 0
        Error, // print `output` on standard error, exit 2
    };

    Action action = Action::Run;
    // The FILE arguments as they were given, in their order.
    QStringList items;
    // What to print for Help, Version and Error; each line ends in a newline.
    QString output;
};

// Reads `arguments` (the program's name first, as main() gets them). Needs no application
// object, no display and no sound server.
CommandLine parseCommandLine(const QStringList& arguments);

// The exit code of an action that ends the program before any player starts.
int exitCodeOf(CommandLine::Action action);

} // namespace app
