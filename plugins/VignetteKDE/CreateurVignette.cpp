#include "CreateurVignette.h"

#include <KPluginFactory>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace {

// Far beyond what a thumbnail takes (the unpacking has its own budget); only a process stuck for good is
// stopped here, so that the worker can go on with the next file.
constexpr int AttenteMaximale = 60000;

// The qmb2kel installed with this plugin, where it lies relative to it.
QString cheminQmb2kel()
{
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<void *>(&cheminQmb2kel), &info) == 0 || !info.dli_fname)
        return {};
    const QString dossier = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
    return dossier.isEmpty() ? QString() : QDir::cleanPath(dossier + QStringLiteral("/" VERS_QMB2KEL));
}

} // namespace

bool CreateurVignette::create(const QString &path, int width, int height, QImage &img)
{
    const QString programme = cheminQmb2kel();
    QTemporaryDir dossier;
    if (programme.isEmpty() || !dossier.isValid())
        return false;
    const QString png = dossier.filePath(QStringLiteral("vignette.png"));
    QProcess qmb2kel;
    qmb2kel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    qmb2kel.setStandardOutputFile(QProcess::nullDevice());
    // No shell: the menu's path is one argument whatever it holds, and "--" keeps it from being an option.
    qmb2kel.start(programme, {QStringLiteral("-q"), QStringLiteral("--taille"),
                              QString::number(qBound(1, qMin(width, height), 4096)),
                              QStringLiteral("--vignette"), png, QStringLiteral("--"), path});
    if (!qmb2kel.waitForFinished(AttenteMaximale)) {
        qmb2kel.kill();
        qmb2kel.waitForFinished(-1);
        return false;
    }
    if (qmb2kel.exitStatus() != QProcess::NormalExit || qmb2kel.exitCode() != 0)
        return false;
    return img.load(png, "PNG");
}

extern "C" Q_DECL_EXPORT ThumbCreator *new_creator()
{
    return new CreateurVignette;
}

// The plugin's metadata, which Dolphin reads to know which files it draws; KIO's thumbnail worker then
// makes the creator through new_creator.
K_PLUGIN_FACTORY_WITH_JSON(FabriqueVignette, "qmbthumbnail.json", )

#include "CreateurVignette.moc"
