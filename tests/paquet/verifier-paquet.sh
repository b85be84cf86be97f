#!/usr/bin/env bash
# verifier-paquet.sh PAQUET RACINE CONSTRUCTION
# Checks the Debian package PAQUET as installed under RACINE: "/" after a real installation, or a folder
# it was unpacked into (dpkg-deb -x), and with it passerel-kde when that package lies beside PAQUET.
# CONSTRUCTION is the build folder: its qmb2kel is the reference the installed one must match, byte for
# byte, and it holds the sample menu, convertir-par-composant and Dolphin's plugin test.
# Needs nothing of the user's: give it a private HOME, TMPDIR and XDG_CONFIG_HOME.
set -euo pipefail

paquet=$1
racine=${2%/}
construction=$3
exemple=$construction/examples/Accueil.qmb
travail=$(mktemp -d "${TMPDIR:-/tmp}/verifier-paquet.XXXXXX")
trap 'rm -rf "$travail"' EXIT

etape() { echo "-- $*"; }
echec() {
    echo "ÉCHEC : $*" >&2
    exit 1
}
identiques() { diff -r "$1" "$2" >/dev/null || echec "$3 : $(diff -rq "$1" "$2" | head -5)"; }
paquets=("$paquet")
paquet_kde=$(dirname "$paquet")/passerel-kde_$(dpkg-deb -f "$paquet" Version)_$(dpkg-deb -f "$paquet" Architecture).deb
[ ! -f "$paquet_kde" ] || paquets+=("$paquet_kde")

etape "Dépendances déclarées"
depends=$(dpkg-deb -f "$paquet" Depends)
for dependance in libqt6core6 libqt6gui6 libqt6widgets6 libarchive13 qt6-qpa-plugins; do
    grep -qw "$dependance" <<<"$depends" || echec "$dependance manque dans « $depends »"
done

etape "Fichiers installés"
for fichier in usr/bin/passerel usr/bin/qmb2kel usr/lib/passerel/composants.ini \
    usr/share/applications/fr.passerel.Passerel.desktop usr/share/mime/packages/fr.passerel.Passerel.xml \
    usr/share/metainfo/fr.passerel.Passerel.metainfo.xml usr/share/man/man1/qmb2kel.1.gz \
    usr/share/man/man1/passerel.1.gz usr/share/doc/passerel/copyright usr/share/doc/passerel/changelog.gz \
    usr/share/bash-completion/completions/qmb2kel usr/share/thumbnailers/qmb2kel.thumbnailer; do
    [ -f "$racine/$fichier" ] || echec "$fichier n'est pas installé"
done
for taille in 16 22 24 32 48 64 128 256; do
    for icone in apps/fr.passerel.Passerel.png mimetypes/application-x-qmb.png; do
        chemin=$racine/usr/share/icons/hicolor/${taille}x${taille}/$icone
        file -b "$chemin" | grep -q "PNG image data, $taille x $taille" || echec "$chemin : $(file -b "$chemin")"
    done
done
# The registry beside the libraries names each by its file name, and each is there. Nothing else
# registers: the package writes no registry of the system's.
bibliotheques=$(sed -n 's/^{[^}]*}=//p' "$racine/usr/lib/passerel/composants.ini")
[ "$(wc -l <<<"$bibliotheques")" -eq 2 ] || echec "le registre des composants doit nommer deux bibliothèques"
for bibliotheque in $bibliotheques; do
    case $bibliotheque in */*) echec "$bibliotheque n'est pas un nom de fichier" ;; esac
    [ -f "$racine/usr/lib/passerel/$bibliotheque" ] || echec "$bibliotheque est inscrite mais pas installée"
done
! dpkg-deb -c "$paquet" | grep -q ' \./etc/' || echec "le paquet écrit dans /etc"
! dpkg-deb -I "$paquet" | grep -qE '^ *[0-9]+ bytes, +[0-9]+ lines +(conffiles|postinst|postrm|preinst|prerm) ' ||
    echec "le paquet a des scripts ou des fichiers de configuration : $(dpkg-deb -I "$paquet" | grep lines)"
# The unpacking helper lies where Debian puts helper programs, and nothing else does.
[ -x "$racine/usr/libexec/passerel/passerel-desarchiveur" ] ||
    echec "passerel-desarchiveur n'est pas installé dans /usr/libexec/passerel/"
! find "$racine/usr/lib" -name passerel-desarchiveur | grep -q . || echec "passerel-desarchiveur est resté dans /usr/lib"
# Programs and libraries are judged by their search path alone: sanitizer builds keep source and build
# paths in their diagnostics. Nor may their search path name the current folder.
dans_construction=$(realpath "$construction")
binaires=()
while read -r fichier; do
    chemin=$racine/${fichier#./}
    if file -b "$chemin" | grep -q '^ELF'; then
        binaires+=("$chemin")
        ! readelf -d "$chemin" | grep -E 'RPATH|RUNPATH' | grep -qF "$dans_construction"
    else
        ! grep -qF "$dans_construction" "$chemin"
    fi || echec "$fichier désigne le dossier de construction"
done < <(for p in "${paquets[@]}"; do dpkg-deb --fsys-tarfile "$p" | tar -t; done | grep -v '/$')
"$(dirname "$0")/chemins-recherche.sh" "${binaires[@]}" >/dev/null ||
    echec "un programme ou une bibliothèque cherche ses bibliothèques dans le dossier courant"
# Each is built hardened: position-independent, relocations read-only and bound at load, stack protector,
# and the fortified variant of every C library call that has one it uses.
# A sanitizer build leaves the fortified calls out on purpose.
fortifie=oui
! grep -q '^PASSEREL_SANITIZE:BOOL=ON$' "$construction/CMakeCache.txt" 2>/dev/null || fortifie=non
for binaire in "${binaires[@]}"; do
    nom=${binaire#"$racine"}
    readelf -hW "$binaire" | grep -qE 'Type: +DYN' || echec "$nom n'est pas indépendant de sa position"
    readelf -lW "$binaire" | grep -q GNU_RELRO || echec "$nom n'a pas de relocations en lecture seule"
    readelf -dW "$binaire" | grep -qE '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' ||
        echec "$nom ne lie pas tout au chargement"
    symboles=$(readelf --dyn-syms -W "$binaire" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
    grep -qx '__stack_chk_fail' <<<"$symboles" || echec "$nom n'a pas de protection de pile"
    nus=$(grep -xE '(mem(cpy|move|set)|str(n?cpy|n?cat)|v?s?n?printf|v?fprintf|read|pread64|readlink|realpath|getcwd|poll)' <<<"$symboles" | tr '\n' ' ' || true)
    # Where no checked call is left although the file is built fortified, the package says why: lintian's
    # overrides for what lintian flags; these only call memcpy, memmove and memset, on heap memory whose
    # size no compiler knows, which lintian does not count.
    case $nom in /usr/lib/passerel/libpasserel-plateforme.so | /usr/lib/passerel/libqmb2kel-apercu.so | \
        /usr/libexec/passerel/passerel-desarchiveur | /usr/libexec/passerel/passerel-decodeur) continue ;; esac
    if [ -n "$nus" ] && [ "$fortifie" = oui ] && ! grep -q '^__.*_chk$' <<<"$symboles" &&
        ! grep -qF "hardening-no-fortify-functions [${nom#/}]" "$racine/usr/share/lintian/overrides/passerel"; then
        echec "$nom appelle $nus sans leur variante renforcée"
    fi
done

etape "Validateurs"
desktop-file-validate "$racine/usr/share/applications/fr.passerel.Passerel.desktop"
appstreamcli validate --no-net "$racine/usr/share/metainfo/fr.passerel.Passerel.metainfo.xml"
for page in "$racine"/usr/share/man/man1/{qmb2kel,passerel}.1.gz; do
    avertissements=$(zcat "$page" | groff -k -man -ww -z -Tutf8 2>&1)
    [ -z "$avertissements" ] || echec "$page : $avertissements"
done
"$(dirname "$0")/verifier-pages.sh" "$racine"/usr/share/man/man1/{qmb2kel,passerel}.1.gz ||
    echec "les pages de manuel ne se lisent pas proprement"

etape "Versions et date"
# The build's own figures (packaging/CMakeLists.txt), never typed here.
valeur() { sed -n "s/^$1=//p" "$construction/versions"; }
[ "$("$racine/usr/bin/qmb2kel" --version)" = "qmb2kel $(valeur convergo)" ] || echec "qmb2kel --version"
[ "$(QT_QPA_PLATFORM=offscreen "$racine/usr/bin/passerel" --version)" = "passerel $(valeur passerel)" ] ||
    echec "passerel --version"
for page in qmb2kel passerel; do
    zcat "$racine/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH [A-Z0-9]* 1 \"$(valeur date_pages)\"" ||
        echec "la page $page ne porte pas la date $(valeur date_pages)"
done
grep -q "<release version=\"$(valeur passerel)\" date=\"$(valeur date)\"/>" \
    "$racine/usr/share/metainfo/fr.passerel.Passerel.metainfo.xml" || echec "les métadonnées ne portent pas la version datée"
[ "$(dpkg-deb -f "$paquet" Version)" = "$(valeur passerel)" ] || echec "la version du paquet"

etape "qmb2kel installé, sur le menu d'exemple"
"$construction/bin/qmb2kel" "$exemple" "$travail/reference" >/dev/null
projet=$(env -u LD_LIBRARY_PATH "$racine/usr/bin/qmb2kel" "$exemple" "$travail/qmb2kel" | tail -n 1)
[ -f "$projet" ] || echec "qmb2kel n'a pas donné de projet"
identiques "$travail/reference" "$travail/qmb2kel" "qmb2kel installé"
# The preview's module is loaded from beside the installed libraries, not from the build.
env -u LD_LIBRARY_PATH "$racine/usr/bin/qmb2kel" --apercu "$travail/apercu.png" "$exemple" ||
    echec "qmb2kel --apercu installé"
[ "$(head -c 8 "$travail/apercu.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    echec "qmb2kel --apercu n'a pas écrit de PNG"

etape "Vignettes des .qmb, comme un gestionnaire de fichiers les demande"
"$(dirname "$0")/verifier-vignettes.sh" "$racine/usr/share/thumbnailers/qmb2kel.thumbnailer" "$racine/usr/bin" \
    "$construction"

etape "Vignettes des .qmb par les services des gestionnaires de fichiers"
for service in tumbler gnome cinnamon mate; do
    code=0
    "$(dirname "$0")/../vignettes/verifier-service.sh" "$service" "$racine/usr" "$construction" || code=$?
    [ "$code" -eq 0 ] || [ "$code" -eq 77 ] || echec "vignettes par $service"
done

etape "Complétion bash de qmb2kel"
"$(dirname "$0")/verifier-completion.sh" "$racine/usr/share/bash-completion/completions/qmb2kel"

etape "Convergo par le registre des composants installé, sans inscription ni registre du système"
"$(dirname "$0")/convertir-installe.sh" "$racine/usr" "$construction" "$travail/composant"
identiques "$travail/reference" "$travail/composant" "Convergo installé"

if [ ${#paquets[@]} -gt 1 ]; then
    etape "Vignettes de Dolphin par le module de passerel-kde"
    modules=$(dirname "$(dpkg-deb -c "$paquet_kde" | awk '{print $6}' | grep 'qmbthumbnail\.so$')")
    modules=$racine/${modules#./}
    [ -f "$modules/qmbthumbnail.so" ] || echec "qmbthumbnail.so n'est pas installé"
    env -u LD_LIBRARY_PATH DOSSIER_MODULES_KDE="${modules%/kf5/thumbcreator}" \
        "$construction/vignette-kde/essais/test_vignette_kde" >"$travail/kde.log" 2>&1 || {
        cat "$travail/kde.log" >&2
        echec "le module de Dolphin installé"
    }
fi

etape "Type .qmb, ouvert avec Passerel"
donnees=$racine/usr/share
if [ "$racine" != "" ]; then
    # Unpacked: what the package's triggers do on installation.
    update-mime-database "$donnees/mime"
    update-desktop-database "$donnees/applications"
fi
export XDG_DATA_HOME=$travail/donnees XDG_DATA_DIRS=$donnees:/usr/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
type=$(xdg-mime query filetype "$exemple")
[ "$type" = "application/x-qmb" ] || echec "type de $exemple : $type"
application=$(xdg-mime query default application/x-qmb)
[ "$application" = "fr.passerel.Passerel.desktop" ] || echec "application par défaut des .qmb : « $application »"

echo "Paquet vérifié : $paquet"
