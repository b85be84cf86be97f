// qmb2kel FICHIER.qmb DOSSIER, qmb2kel -o PARENT [-r] FICHIER.qmb..., qmb2kel --verifier FICHIER.qmb... or
// qmb2kel --apercu FICHIER.png FICHIER.qmb: converts .qmb menus into KEL projects, or looks at them,
// without a window and without any display.

#include "Aide.h"
#include "Arret.h"
#include "Modes.h"
#include "Options.h"
#include "SortieStandard.h"
#include "Version.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"
#include "locale/TraductionQt.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int usageIncorrect(const QString &raison)
{
    std::fprintf(stderr, "qmb2kel : %s\nSaisissez « qmb2kel --help » pour plus d'informations.\n",
                 raison.toLocal8Bit().constData());
    return 2;
}

int colonnesTerminal()
{
    winsize taille = {};
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &taille) == 0 && taille.ws_col > 0 ? taille.ws_col : 80;
}

// A line rewritten in place needs a terminal that understands "\r" and erase-line.
bool ligneEnPlace()
{
    const char *terminal = std::getenv("TERM");
    return isatty(STDERR_FILENO) == 1 && terminal && *terminal && std::strcmp(terminal, "dumb") != 0;
}

} // namespace

int main(int argc, char *argv[])
{
    verifierSortieStandardALaFin();
    // No display, no platform plugin, no font and no Qt Gui but for --apercu's module: pictures are decoded
    // and drawn in memory. A preview of a picture without a resolution of its own then gets 96 dpi, as the
    // bitmaps' headers do, those Passerel writes on a screen of 96 dpi.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qmb2kel"));

    SortieStandard sortieStandard;
    Options options;
    try {
        // By their bytes, not as Qt decodes them: a path that is not UTF-8 still names its file.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << nomDepuisOctets(argv[i]);
        options = lireOptions(arguments, QThread::idealThreadCount());
    } catch (const UsageIncorrect &usage) {
        return usageIncorrect(usage.raison());
    }
    switch (options.mode) {
    case Options::Mode::Aide:
        sortieStandard.write(texteAide(QThread::idealThreadCount()).toLocal8Bit());
        return 0;
    case Options::Mode::Version:
        sortieStandard.write(QStringLiteral("qmb2kel %1.%2.%3\n")
                                 .arg(Version::Majeure)
                                 .arg(Version::Mineure)
                                 .arg(Version::Revision)
                                 .toUtf8());
        return 0;
    default:
        break;
    }
    const float twips = static_cast<float>(1440.0 / options.ppp);
    const Reglages reglages{{twips, twips}, options.forcer, options.nul};

    QTextStream sortie(&sortieStandard);
    QTextStream erreurs(stderr);
    // The locale's encoding, as paths are written on a terminal.
    sortie.setEncoding(QStringConverter::System);
    erreurs.setEncoding(QStringConverter::System);
    const Sorties sorties{sortie, erreurs, ligneEnPlace(), colonnesTerminal, isatty(STDOUT_FILENO) == 1};

    Arret::installer();
    try {
        switch (options.mode) {
        case Options::Mode::Verifier:
            return verifier(options, reglages, sorties);
        case Options::Mode::Apercu:
            // Qt's own texts reach the user only from the preview: its module's loading and its picture
            // writer. Other runs spare the loading of Qt's translation.
            traduireQtEnFrancais();
            return apercu(options, reglages, sorties);
        default:
            return convertir(options, reglages, sorties);
        }
    } catch (const UsageIncorrect &usage) {
        return usageIncorrect(usage.raison());
    } catch (const Interruption &interruption) {
        sortie.flush();
        erreurs.flush();
        Arret::terminer(interruption.signal());
    } catch (...) {
        // Whatever else fails, a thread the system refuses included, ends as a numbered message, never
        // in terminate.
        sortie.flush();
        erreurs.flush();
        std::fprintf(stderr, "%s\n", erreurEnCours().enLigne().toLocal8Bit().constData());
    }
    return 1;
}
