/*
 * Serves one unpacking request over the helper's socket, from the opening exchange to the final
 * answer. The request is checked whole before its parts are used, then the process confines
 * itself, expands the archive and sends back the names followed by number 0. A failure during
 * confinement or extraction is turned into an answer with its number and text instead. What needs
 * system files is loaded before the confinement.
 */
#include "AuxiliaireDesarchivage.h"

#include "Preparatifs.h"
#include "ProtocoleDesarchivage.h"
#include "confinement/Budget.h"
#include "confinement/Confinement.h"
#include "confinement/Sanitiseur.h"
#include "extraction/ExtractionSure.h"
#include "extraction/Refus.h"
#include "protocole/Trame.h"

#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

void repondre(int numero, const std::string &texte)
{
    Trame reponse = trameDesarchivage(GenreDesarchivage::Reponse);
    reponse.ajouter(ReponseDesarchivage{numero});
    // The text is cut to the room left after the number, so the answer stays one packet.
    reponse.ajouterOctets(texte.data(), std::min(texte.size(), reponse.place()));
    envoyerTrame(CanalAuxiliaire, reponse);
}

void repondre(const Refus &refus)
{
    repondre(refus.numero(), refus.description());
}

// The names in pieces that each fit a packet.
void envoyerNoms(const std::vector<std::string> &noms)
{
    Trame piece = trameDesarchivage(GenreDesarchivage::Noms);
    bool vide = true;
    for (const std::string &nom : noms) {
        // The extra byte is the newline: with 10 bytes left, a name of 10 needs 11 and opens the
        // next piece.
        if (nom.size() + 1 > piece.place()) {
            envoyerTrame(CanalAuxiliaire, piece);
            piece = trameDesarchivage(GenreDesarchivage::Noms);
        }
        piece.ajouterOctets(nom.data(), nom.size()).ajouterOctets("\n", 1);
        vide = false;
    }
    // Without names no piece is sent at all.
    if (!vide)
        envoyerTrame(CanalAuxiliaire, piece);
}

} // namespace

int executerAuxiliaireDesarchivage()
{
    if (const int statut =
            commencerAuxiliaire(VersionDesarchivage, std::uint16_t(GenreDesarchivage::Ouverture)))
        return statut;

    TrameLue message;
    DescripteursRecus fds;
    DemandeDesarchivage entete;
    // The lengths are compared only once lire has filled the header, and must account for the
    // remaining bytes exactly: a filter of 5 and a name of 20 need 25. A malformed request ends
    // with status 2, without an answer.
    if (recevoirTrame(CanalAuxiliaire, message, fds) <= 0 || !message.valide(VersionDesarchivage) ||
        message.genre() != std::uint16_t(GenreDesarchivage::Demande) || !message.lire(entete) ||
        fds.nombre() != 2 ||
        message.reste().size() != std::size_t(entete.longueurFiltre) + entete.longueurNom)
        return 2;
    // The field comes from the socket and may fill its whole array, so it is terminated before
    // being read as a C string.
    entete.locale[sizeof entete.locale - 1] = '\0';
    DemandeSure demande;
    demande.archive = fds.prendre(0);
    demande.destination = fds.prendre(1);
    demande.filtre = std::string(message.reste().substr(0, entete.longueurFiltre));
    demande.nom = std::string(message.reste().substr(entete.longueurFiltre));
    demande.remplacer = entete.remplacer != 0;
    demande.locale = entete.locale;
    Limites limites;
    limites.entrees = entete.entrees;
    limites.octets = entete.octets;
    limites.rapport = entete.rapport;
    limites.marge = entete.marge;

    const Preparatifs preparatifs(entete.locale);
    try {
        confiner(RoleAuxiliaire::Desarchivage, demande.destination);
        apresMurs();
        const std::vector<std::string> noms = extraireSurement(demande, limites);
        envoyerNoms(noms);
        repondre(0, {});
    } catch (const EchecConfinement &echec) {
        repondre(Refus(Echec::ExtracteurIndisponible, echec.what()));
    } catch (const Refus &refus) {
        repondre(refus);
    } catch (const std::bad_alloc &) {
        // This handler and the next must precede the one for std::exception, their base, which
        // would otherwise catch both.
        repondre(Refus(Echec::ExtractionHorsBudget, "La mémoire permise est épuisée."));
    } catch (const std::system_error &erreur) {
        repondre(Refus(Echec::RessourceRefusee, erreur.code().message() + '.'));
    } catch (const std::exception &erreur) {
        repondre(Refus(Echec::ErreurInterne, erreur.what()));
    } catch (...) {
        repondre(Refus(Echec::ErreurInterne));
    }
    // The answer is out and every file closed: the rest of an orderly exit would only free what the kernel
    // takes back anyway, while the caller waits. A sanitizer build keeps it, for the leak report.
    if (!SousSanitiseur)
        ::_exit(0);
    // Zero follows a reported refusal too: the outcome is in the answer's number.
    return 0;
}
