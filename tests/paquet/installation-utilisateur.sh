#!/usr/bin/env bash
# installation-utilisateur.sh CONSTRUCTION
# "cmake --install CONSTRUCTION --prefix ~/.local" by a user who did not build, then that user's desktop:
# the .qmb type and Passerel as its application are known, qmb2kel converts and draws, Convergo converts
# through the component service with no registry anywhere. As root the user is nobody; anyone else runs
# it with all but the test's folder read-only (bubblewrap), so that a write anywhere outside the prefix
# fails the installation. Exits 77 when neither can be had.
set -euo pipefail
construction=$(realpath "$1")
ici=$(dirname "$(realpath "$0")")
SAUTE=77
saute() {
    echo "sauté : $*"
    exit $SAUTE
}
echec() {
    echo "ÉCHEC : $*" >&2
    exit 1
}

travail=$(mktemp -d "${ESSAI_PARTAGE:-/tmp}/installation-utilisateur.XXXXXX")
trap 'rm -rf "$travail"' EXIT
chmod 755 "$travail"
maison=$travail/maison
sorties=$travail/sorties
mkdir -p "$maison" "$sorties" "$travail/tmp" "$travail/systeme"
mkdir -m 700 "$travail/execution"
cp "$construction/examples/Accueil.qmb" "$travail/"
"$construction/bin/qmb2kel" "$construction/examples/Accueil.qmb" "$travail/reference" >/dev/null

utilisateur=()
if [ "$(id -u)" -eq 0 ]; then
    getent passwd 65534 >/dev/null || saute "pas d'utilisateur nobody (65534)"
    chown -R 65534:65534 "$maison" "$sorties" "$travail/tmp" "$travail/execution"
    utilisateur=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${utilisateur[@]}" test -r "$construction/cmake_install.cmake" -a -x "$ici/convertir-installe.sh" ||
        saute "nobody ne peut pas lire $construction ou $ici"
fi
lecture_seule=(bwrap --ro-bind / / --dev /dev --proc /proc --bind "$travail" "$travail" --)
"${lecture_seule[@]}" true 2>/dev/null || lecture_seule=()
[ ${#utilisateur[@]} -gt 0 ] || [ ${#lecture_seule[@]} -gt 0 ] ||
    saute "ni un autre utilisateur (il faut root) ni bwrap pour rendre le reste en lecture seule"
# Nothing of the system's names the type or the components: what the user gets comes from the prefix.
comme_l_utilisateur() {
    env -u LD_LIBRARY_PATH -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$maison" TMPDIR="$travail/tmp" \
        XDG_RUNTIME_DIR="$travail/execution" \
        XDG_DATA_DIRS="$travail/systeme" XDG_CONFIG_DIRS="$travail/systeme" QT_QPA_PLATFORM=offscreen \
        "${lecture_seule[@]}" "${utilisateur[@]}" "$@"
}

prefixe=$maison/.local
comme_l_utilisateur cmake --install "$construction" --prefix "$prefixe" >"$travail/installation.log" 2>&1 || {
    cat "$travail/installation.log" >&2
    echec "cmake --install par un autre utilisateur"
}
for fichier in bin/qmb2kel bin/passerel lib/passerel/composants.ini share/mime/mime.cache \
    share/applications/mimeinfo.cache; do
    [ -f "$prefixe/$fichier" ] || echec "$fichier manque après l'installation"
done

type=$(comme_l_utilisateur xdg-mime query filetype "$travail/Accueil.qmb")
[ "$type" = application/x-qmb ] || echec "type de Accueil.qmb : $type"
application=$(comme_l_utilisateur xdg-mime query default application/x-qmb)
[ "$application" = fr.passerel.Passerel.desktop ] || echec "application des .qmb : « $application »"

identiques() { diff -r "$travail/reference" "$1" >/dev/null || echec "$2 : $(diff -rq "$travail/reference" "$1" | head -3)"; }
comme_l_utilisateur "$prefixe/bin/qmb2kel" "$travail/Accueil.qmb" "$sorties/qmb2kel" >/dev/null ||
    echec "qmb2kel installé"
identiques "$sorties/qmb2kel" "qmb2kel installé"
comme_l_utilisateur "$prefixe/bin/qmb2kel" --taille 128 --vignette "$sorties/vignette.png" "$travail/Accueil.qmb" ||
    echec "qmb2kel --vignette installé"
comme_l_utilisateur "$ici/convertir-installe.sh" "$prefixe" "$construction" "$sorties/composant" ||
    echec "Convergo par le composant installé"
identiques "$sorties/composant" "Convergo installé"
echo "Installation par un autre utilisateur vérifiée : $prefixe"
