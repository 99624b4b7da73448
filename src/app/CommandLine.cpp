/*
 * Turns the argument list into a CommandLine, holding either the items to open or the text to
 * print. parseCommandLine prints nothing and never exits: the caller does both, taking the code
 * from exitCodeOf. A refused argument wins over help, and help over version, in whatever order
 * they were given.
 */
#include "CommandLine.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace app {
namespace {

const QString Usage = u"Kullanım: ezgivar [SEÇENEK…] [DOSYA…]\n"_s;

// Written out here rather than taken from the parser, whose texts are English.
QString helpText()
{
    return Usage
        + u"Ezgivar müzik çalarını başlatır ve her DOSYA'yı sırayla çalma listesine ekler.\n"
          "Oturumda çalışan bir Ezgivar varsa dosyalar onun listesine eklenir ve onun\n"
          "penceresi öne gelir. Eklenen dosyalar kendiliğinden çalınmaz.\n"
          "\n"
          "Seçenekler:\n"
          "  -h, --help     Bu yardımı gösterir ve çıkar.\n"
          "  -v, --version  Sürüm bilgisini gösterir ve çıkar.\n"
          "\n"
          "Argümanlar:\n"
          "  DOSYA          Bir dosyanın yolu ya da file:// adresi. Klasörler, aygıtlar,\n"
          "                 bulunamayan dosyalar ve başka adresler eklenmez; bir kutu\n"
          "                 bunları adlarıyla bildirir.\n"_s;
}

QString versionText()
{
    return u"Ezgivar 1.0.0.1\n"
           "Telif hakkı © 2026 Ezgivar ekibi\n"
           "Lisans: GNU Genel Kamu Lisansı, 3. sürüm ya da (seçiminize göre) daha sonraki bir\n"
           "sürüm (GPL-3.0-or-later). Bu program hiçbir garanti olmadan dağıtılır.\n"_s;
}

// The one-line complaint about arguments the parser refused.
QString complaint(const QCommandLineParser& parser, const QStringList& arguments)
{
    // Only the first unknown option is named, however many there are.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.constFirst();
        // The parser gives names without their dashes, so the length decides: "x" is shown as
        // "-x", "foo" as "--foo". Short options may be joined, so "-hx" is reported as "-x".
        return u"ezgivar: bilinmeyen seçenek: "_s + (name.size() == 1 ? u"-"_s : u"--"_s) + name
            + u'\n';
    }
    // The only other refusal: a value given to an option that takes none ("--help=x").
    for (const QString& argument : arguments.mid(1)) {
        // What follows a bare "--" is a file even if it looks like "--a=b", so it cannot be the
        // refused argument.
        if (argument == u"--"_s)
            break;
        if (argument.startsWith(u"--"_s) && argument.contains(u'='))
            return u"ezgivar: bu seçenek değer almaz: "_s + argument + u'\n';
    }
    return u"ezgivar: argümanlar anlaşılamadı\n"_s;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList { u"h"_s, u"help"_s });
    const QCommandLineOption version(QStringList { u"v"_s, u"version"_s });
    parser.addOption(help);
    parser.addOption(version);

    CommandLine line;
    // parse() only reports failure, where process() would print its own English text and exit.
    if (!parser.parse(arguments)) {
        line.action = CommandLine::Action::Error;
        line.output = complaint(parser, arguments) + Usage + u"Ayrıntılar için: ezgivar --help\n"_s;
    } else if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.output = helpText();
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.output = versionText();
    } else {
        // The action stays Run; with no files given the list is simply empty.
        line.items = parser.positionalArguments();
    }
    return line;
}

int exitCodeOf(CommandLine::Action action)
{
    return action == CommandLine::Action::Error ? 2 : 0;
}

} // namespace app
