#include "Banc.h"

#include "Archive.h"
#include "Essai.h"
#include "Menu.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

void ecrireReglagesKEL(const QString &chemin, const QString &nomExe)
{
    QByteArray ini = "[General]\n";
    if (!chemin.isNull())
        ini += "Chemin=" + chemin.toUtf8() + '\n';
    if (!nomExe.isNull())
        ini += "NomExe=" + nomExe.toUtf8() + '\n';
    ecrireFichier(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/KEL.ini"),
                  ini);
}

void ecrireMenu(const QString &fichierQmb)
{
    DescriptionMenu description;
    description.taille = {160, 120};
    ecrireFichier(fichierQmb, fabriquerArchive(fabriquerMenu(description).entrees));
}

KelFactice::KelFactice(const QString &dossier)
    : m_dossier(QDir::cleanPath(dossier) + u'/'), m_journal(m_dossier + QStringLiteral("journal"))
{
    QDir().mkpath(m_dossier);
    // The journal's path goes into the script between single quotes; the tests' paths hold none.
    ecrireFichier(programme(), "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '" +
                                   QFile::encodeName(m_journal) + "'; done\n");
    QFile(programme()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList KelFactice::appels(qsizetype attendus) const
{
    const auto lire = [this] {
        QStringList lignes = QString::fromUtf8(lireFichier(m_journal)).split(u'\n');
        lignes.removeLast();
        return lignes;
    };
    // Short of lines, the caller's comparison tells what is missing.
    static_cast<void>(QTest::qWaitFor([&] { return lire().size() >= attendus; }, 5000));
    // Without arguments the script writes nothing: this start only lets an earlier one finish.
    QProcess::execute(programme(), {});
    return lire();
}
