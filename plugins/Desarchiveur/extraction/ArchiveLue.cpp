#include "ArchiveLue.h"

#include "NomEntree.h"
#include "erreurs/Erreur.h"

#include <archive.h>
#include <archive_entry.h>

#include <unistd.h>

namespace {
constexpr size_t TailleLecture = 64 * 1024;
}

ArchiveLue::ArchiveLue(int fd, const QString &nom)
    : m_archive(archive_read_new(), archive_read_free), m_nom(nom)
{
    if (!m_archive)
        throw Erreur(Echec::ArchiveIllisible, citer(nom) + QStringLiteral(" : mémoire insuffisante."));
    archive *a = m_archive.get();
    // ZIP entries without the UTF-8 flag come from Windows desktops of the Western code page.
    if (::lseek(fd, 0, SEEK_SET) != 0 || archive_read_support_filter_all(a) != ARCHIVE_OK ||
        archive_read_support_format_all(a) != ARCHIVE_OK ||
        archive_read_set_options(a, "zip:hdrcharset=CP1252") != ARCHIVE_OK ||
        archive_read_open_fd(a, fd, TailleLecture) != ARCHIVE_OK)
        illisible(QStringLiteral("ce n'est pas une archive d'un format connu"));
}

ArchiveLue::~ArchiveLue() = default;

archive_entry *ArchiveLue::suivante()
{
    archive_entry *entree = nullptr;
    const int etat = archive_read_next_header(m_archive.get(), &entree);
    if (etat == ARCHIVE_EOF)
        return nullptr;
    // A warning only tells of a name libarchive could not convert: the name itself is judged afterwards.
    if (etat < ARCHIVE_WARN)
        illisible(QStringLiteral("un en-tête est illisible ou tronqué"));
    return entree;
}

bool ArchiveLue::lireBloc(BlocDonnees &bloc)
{
    const void *octets = nullptr;
    la_int64_t position = 0;
    const int etat = archive_read_data_block(m_archive.get(), &octets, &bloc.taille, &position);
    if (etat == ARCHIVE_EOF)
        return false;
    if (etat < ARCHIVE_WARN)
        illisible(QStringLiteral("des données sont illisibles ou tronquées"));
    bloc.octets = static_cast<const char *>(octets);
    bloc.position = position;
    return true;
}

bool ArchiveLue::estUnFichierVide() const
{
    return archive_format(m_archive.get()) == ARCHIVE_FORMAT_EMPTY;
}

void ArchiveLue::illisible(const QString &cause) const
{
    QString texte = citer(m_nom) + QStringLiteral(" : ") + cause + QLatin1Char('.');
    if (const char *technique = archive_error_string(m_archive.get()))
        texte += detailTechnique(QString::fromUtf8(technique));
    throw Erreur(Echec::ArchiveIllisible, texte);
}
