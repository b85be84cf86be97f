/*
 * Loads Qt's French catalogue and installs it for the whole application when it is found.
 */
#include "TraductionQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void traduireQtEnFrancais()
{
    auto *traduction = new QTranslator(QCoreApplication::instance());
    // Installing takes no ownership: the parent given above keeps the translator alive until the
    // application goes.
    if (traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traduction);
    else
        delete traduction;
}
