#include "AuxiliaireDecodage.h"

#include "CoupeImage.h"
#include "CoutJpeg.h"
#include "DecodeurJpeg.h"
#include "ProtocoleDecodage.h"
#include "RefusDecodage.h"
#include "confinement/Budget.h"
#include "confinement/Confinement.h"
#include "confinement/Sanitiseur.h"
#include "protocole/Trame.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Files asked for ahead of the row that needs them, so that the decoding seldom waits for one.
constexpr std::size_t FichiersEnAvance = 8;

class Canal
{
public:
    void envoyer(const Trame &trame)
    {
        const std::lock_guard verrou(m_verrou);
        envoyerTrame(CanalAuxiliaire, trame);
    }

private:
    std::mutex m_verrou;
};

void refuser(Canal &canal, std::uint32_t image, std::uint32_t bitmap, const RefusDecodage &refus)
{
    Trame reponse = trameDecodage(GenreDecodage::Refus);
    reponse.ajouter(RefusImage{image, bitmap, refus.genre(), refus.valeur()});
    const std::string &detail = refus.detail();
    reponse.ajouterOctets(detail.data(), std::min(detail.size(), DetailMax));
    canal.envoyer(reponse);
}

// Whatever a decoding throws, as a refusal of its picture.
template <typename F>
void sansException(Canal &canal, std::uint32_t image, const std::uint32_t &bitmap, F &&travail)
{
    try {
        travail();
    } catch (const RefusDecodage &refus) {
        refuser(canal, image, bitmap, refus);
    } catch (const std::bad_alloc &) {
        refuser(canal, image, bitmap, RefusDecodage(GenreRefus::Memoire, 0));
    } catch (const std::exception &erreur) {
        refuser(canal, image, bitmap, RefusDecodage(GenreRefus::Interne, 0, erreur.what()));
    }
}

struct Image
{
    int fd = -1;
    ExamenImage examen;
};

// The coefficient memory the caller allows the pictures under way to hold together.
class Accord
{
public:
    void fixer(std::int64_t octets)
    {
        const std::lock_guard verrou(m_verrou);
        m_accorde = octets;
        m_libere.notify_all();
    }
    void prendre(std::int64_t octets)
    {
        std::unique_lock verrou(m_verrou);
        m_libere.wait(verrou, [&] { return m_tenu == 0 || m_tenu + octets <= m_accorde; });
        m_tenu += octets;
    }
    void rendre(std::int64_t octets)
    {
        const std::lock_guard verrou(m_verrou);
        m_tenu -= octets;
        m_libere.notify_all();
    }

private:
    std::mutex m_verrou;
    std::condition_variable m_libere;
    std::int64_t m_accorde = 0;
    std::int64_t m_tenu = 0;
};

// One picture cut on a thread of its own: the files it asks for come through the main thread.
class Decoupe : public DestinationsBitmaps
{
public:
    Decoupe(Canal &canal, const Image &image, const DecoupeImage &demande, std::vector<ZoneDecoupe> zones)
        : m_canal(canal), m_image(image), m_demande(demande), m_zones(std::move(zones)),
          m_fichiers(m_zones.size(), -1)
    {
    }
    ~Decoupe() override
    {
        for (const int fd : m_fichiers)
            if (fd >= 0)
                ::close(fd);
    }

    void executer(Accord &accord)
    {
        sansException(m_canal, m_demande.image, m_bitmap, [&] {
            accord.prendre(m_image.examen.memoire);
            struct Rendre
            {
                Accord &accord;
                std::int64_t octets;
                ~Rendre() { accord.rendre(octets); }
            } rendre{accord, m_image.examen.memoire};
            DecodeurJpeg decodeur(m_image.fd, m_image.examen.memoire);
            couperImage(decodeur, m_zones, m_demande.ecrire != 0, m_demande.pointsParMetreX,
                        m_demande.pointsParMetreY, *this);
            Trame lue = trameDecodage(GenreDecodage::ImageLue);
            lue.ajouter(ImageDemandee{m_demande.image});
            m_canal.envoyer(lue);
        });
    }

    // From the main thread.
    void recevoir(std::uint32_t rang, int fd)
    {
        const std::lock_guard verrou(m_verrou);
        if (rang >= m_fichiers.size() || m_fichiers[rang] >= 0 || rang >= m_demandes) {
            ::close(fd);
            return;
        }
        m_fichiers[rang] = fd;
        m_arrive.notify_all();
    }

    int ouvrir(std::size_t rang) override
    {
        m_bitmap = std::uint32_t(rang);
        std::unique_lock verrou(m_verrou);
        for (; m_demandes < std::min(m_zones.size(), rang + 1 + FichiersEnAvance); ++m_demandes) {
            Trame demande = trameDecodage(GenreDecodage::DemandeFichier);
            demande.ajouter(BitmapRang{m_demande.image, std::uint32_t(m_demandes)});
            m_canal.envoyer(demande);
        }
        m_arrive.wait(verrou, [&] { return m_fichiers[rang] >= 0; });
        return m_fichiers[rang];
    }

    void ecrit(std::size_t rang) override
    {
        {
            const std::lock_guard verrou(m_verrou);
            if (m_fichiers[rang] >= 0)
                ::close(std::exchange(m_fichiers[rang], -1));
        }
        Trame ecrit = trameDecodage(GenreDecodage::BitmapEcrit);
        ecrit.ajouter(BitmapRang{m_demande.image, std::uint32_t(rang)});
        m_canal.envoyer(ecrit);
    }

private:
    Canal &m_canal;
    const Image &m_image;
    DecoupeImage m_demande;
    std::vector<ZoneDecoupe> m_zones;
    std::mutex m_verrou;
    std::condition_variable m_arrive;
    std::vector<int> m_fichiers;
    std::size_t m_demandes = 0;
    std::uint32_t m_bitmap = 0;
};

void examiner(Canal &canal, Image &image, std::uint32_t rang)
{
    const std::uint32_t aucun = 0;
    sansException(canal, rang, aucun, [&] {
        const CoutJpeg cout = coutJpeg(image.fd);
        if (cout.malforme)
            throw RefusDecodage(GenreRefus::Malformee);
        const DecodeurJpeg decodeur(image.fd, 0);
        image.examen = {rang,         decodeur.largeur(), decodeur.hauteur(),
                        cout.memoire, cout.travail,       cout.passes};
        if (cout.passes > PassesMax)
            throw RefusDecodage(GenreRefus::Passes, PassesMax);
        Trame examinee = trameDecodage(GenreDecodage::Examinee);
        examinee.ajouter(image.examen);
        canal.envoyer(examinee);
    });
}

// The rows of the whole picture, reduced, into the memory file, as many at a time as fit in 256 KiB.
void apercu(Canal &canal, const Image &image, const ApercuDemande &demande, int memoire)
{
    const std::uint32_t aucun = 0;
    sansException(canal, demande.image, aucun, [&] {
        DecodeurJpeg decodeur(image.fd, image.examen.memoire);
        if (demande.diviseur > 1)
            decodeur.reduire(demande.diviseur);
        if (decodeur.largeur() != demande.largeur || decodeur.hauteur() != demande.hauteur)
            throw RefusDecodage(GenreRefus::Dimensions);
        decodeur.demarrer(0, demande.largeur);
        const size_t ligne = size_t(demande.largeur) * 3;
        const int parEcriture = int(std::max<size_t>(1, (256 * 1024) / ligne));
        std::vector<unsigned char> tampon(ligne * size_t(parEcriture));
        for (int y = 0; y < demande.hauteur;) {
            const int nombre = std::min(parEcriture, demande.hauteur - y);
            for (int k = 0; k < nombre; ++k)
                std::memcpy(tampon.data() + size_t(k) * ligne, decodeur.lire(), ligne);
            size_t faits = 0;
            while (faits < ligne * size_t(nombre)) {
                const ssize_t n = ::pwrite(memoire, tampon.data() + faits, ligne * size_t(nombre) - faits,
                                           off_t(size_t(y) * ligne + faits));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    throw RefusDecodage(GenreRefus::Ecriture, n < 0 ? errno : EIO);
                faits += size_t(n);
            }
            y += nombre;
        }
        decodeur.terminer();
        Trame ecrit = trameDecodage(GenreDecodage::ApercuEcrit);
        ecrit.ajouter(ImageDemandee{demande.image});
        canal.envoyer(ecrit);
    });
}

class Service
{
public:
    ~Service()
    {
        for (std::thread &fil : m_fils)
            fil.join();
        for (auto &[rang, image] : m_images)
            ::close(image.fd);
    }

    // False once the caller has closed its end, or said what is not of this protocol.
    bool traiter()
    {
        TrameLue message;
        DescripteursRecus fds;
        if (recevoirTrame(CanalAuxiliaire, message, fds) <= 0 || !message.valide(VersionDecodage))
            return false;
        switch (GenreDecodage(message.genre())) {
        case GenreDecodage::Examen: {
            ImageDemandee demande;
            if (!message.lire(demande) || fds.nombre() != 1 || m_images.count(demande.image))
                return false;
            Image &image = m_images[demande.image];
            image.fd = fds.prendre(0);
            examiner(m_canal, image, demande.image);
            return true;
        }
        case GenreDecodage::Accord: {
            std::int64_t octets = 0;
            if (!message.lire(octets))
                return false;
            m_accord.fixer(octets);
            return true;
        }
        case GenreDecodage::Decoupe:
            return decouper(message);
        case GenreDecodage::Fichier: {
            BitmapRang rang;
            if (!message.lire(rang) || fds.nombre() != 1)
                return false;
            const auto decoupe = m_decoupes.find(rang.image);
            if (decoupe == m_decoupes.end())
                return false;
            decoupe->second->recevoir(rang.bitmap, fds.prendre(0));
            return true;
        }
        case GenreDecodage::Apercu: {
            ApercuDemande demande;
            const auto image = message.lire(demande) ? m_images.find(demande.image) : m_images.end();
            if (image == m_images.end() || fds.nombre() != 1 || demande.largeur <= 0 || demande.hauteur <= 0)
                return false;
            const int memoire = fds.prendre(0);
            apercu(m_canal, image->second, demande, memoire);
            ::close(memoire);
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool decouper(TrameLue &message)
    {
        DecoupeImage demande;
        if (!message.lire(demande) || m_decoupes.count(demande.image))
            return false;
        const auto image = m_images.find(demande.image);
        if (image == m_images.end() || demande.bitmaps > TailleTrameMax / sizeof(ZoneDecoupe))
            return false;
        std::vector<ZoneDecoupe> zones(demande.bitmaps);
        for (ZoneDecoupe &zone : zones)
            if (!message.lire(zone) || zone.largeur <= 0 || zone.hauteur <= 0)
                return false;
        Decoupe &decoupe = *m_decoupes
                                .emplace(demande.image, std::make_unique<Decoupe>(m_canal, image->second,
                                                                                  demande, std::move(zones)))
                                .first->second;
        try {
            m_fils.emplace_back([this, &decoupe] { decoupe.executer(m_accord); });
        } catch (const std::system_error &erreur) {
            refuser(m_canal, demande.image, 0, RefusDecodage(GenreRefus::Ressource, erreur.code().value()));
        }
        return true;
    }

    Canal m_canal;
    Accord m_accord;
    std::map<std::uint32_t, Image> m_images;
    std::map<std::uint32_t, std::unique_ptr<Decoupe>> m_decoupes;
    std::list<std::thread> m_fils;
};

} // namespace

int executerAuxiliaireDecodage()
{
    TrameLue message;
    DescripteursRecus fds;
    OuvertureAuxiliaire ouverture;
    if (recevoirTrame(CanalAuxiliaire, message, fds) <= 0 || !message.valide(VersionDecodage) ||
        message.genre() != std::uint16_t(GenreDecodage::Ouverture) || !message.lire(ouverture))
        return 2;
    if (!lierAuParent(ouverture.parent))
        return 3;
    appliquerBudget(ouverture.budget);
    // A first thread sets up, once for the process, what libc installs at the first one (its cancellation
    // handler): the walls then need not allow it.
    try {
        std::thread([] {}).join();
    } catch (const std::system_error &) {
        // Refused now, refused later: each picture will say so.
    }
    try {
        confiner(RoleAuxiliaire::Decodage);
    } catch (const EchecConfinement &echec) {
        Canal canal;
        refuser(canal, 0, 0, RefusDecodage(GenreRefus::Interne, 0, echec.what()));
        return 4;
    }
    apresMurs();
    {
        Service service;
        while (service.traiter()) {
        }
        // The caller gone or done: threads still decoding are of no use to anyone.
        if (!SousSanitiseur)
            ::_exit(0);
    }
    return 0;
}
