/*
 * Loads a Qt catalogue matching the system locale and hands it to the application.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

bool installQtTranslation(const QString& catalogue)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // With a tr_TR locale, "qtbase" is looked for as qtbase_tr_TR and also as the shorter
    // qtbase_tr.
    if (!translator->load(QLocale::system(), catalogue, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The application owns the translator from here on.
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace platform
