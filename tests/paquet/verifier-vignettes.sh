#!/usr/bin/env bash
# verifier-vignettes.sh ENTREE PROGRAMMES CONSTRUCTION
# Runs the thumbnailer entry ENTREE as a file manager does: its Exec line split into words, %i, %u, %o, %s
# and %% replaced, the program looked for in PATH with the folder PROGRAMMES first. On the sample menu of
# the build folder CONSTRUCTION, on hostile archives and on files that are no menu; then once under
# bubblewrap as GNOME runs thumbnailers: read-only root, a /tmp of its own, no network.
# A thumbnail ends with its picture in the output and nothing else anywhere; a failure with an exit code
# and nothing written at all.
set -euo pipefail

entree=$1
programmes=$(realpath "$2")
construction=$3
travail=$(mktemp -d "${TMPDIR:-/tmp}/verifier-vignettes.XXXXXX")
trap 'rm -rf "$travail"' EXIT

echec() {
    echo "ÉCHEC : $*" >&2
    exit 1
}
champ() { sed -n "/^\[Thumbnailer Entry\]/,/^\[/ s/^$1=//p" "$entree"; }

[ -f "$entree" ] || echec "$entree n'existe pas"
champ MimeType | tr ';' '\n' | grep -qx application/x-qmb || echec "$entree ne vaut pas pour application/x-qmb"
export PATH=$programmes:$PATH
[ "$(command -v "$(champ TryExec)")" = "$programmes/qmb2kel" ] || echec "TryExec ne désigne pas $programmes/qmb2kel"
read -ra modele <<<"$(champ Exec)"
[ ${#modele[@]} -gt 0 ] || echec "$entree n'a pas de ligne Exec"

# vignette FICHIER SORTIE TAILLE [ENVELOPPE...]: the Exec line for these, run through ENVELOPPE.
vignette() {
    local fichier=$1 sortie=$2 taille=$3 mot pourcent=%% i=%i u=%u o=%o s=%s
    shift 3
    local mots=()
    for mot in "${modele[@]}"; do
        mot=${mot//"$pourcent"/$'\x01'}
        mot=${mot//"$i"/$fichier}
        mot=${mot//"$u"/file://$fichier}
        mot=${mot//"$o"/$sortie}
        mot=${mot//"$s"/$taille}
        mots+=("${mot//$'\x01'/%}")
    done
    "$@" timeout 60 env -u LD_LIBRARY_PATH "${mots[@]}"
}

# A run from an empty folder, with an empty temporary folder of the user's alone (used as it is); nothing
# may stay in either.
courant=$travail/courant
temporaire=$travail/tmp
sorties=$travail/sorties
mkdir "$courant" "$sorties"
mkdir -m 700 "$temporaire"
propre() {
    [ -z "$(ls -A "$courant")$(ls -A "$temporaire")" ] ||
        echec "$1 a laissé : $(ls -AR "$courant" "$temporaire")"
}
dimensions() { file -b "$1" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p'; }

reussir() {
    local fichier=$1 taille=$2 vide=${3:-}
    rm -rf "$sorties" && mkdir "$sorties"
    local png=$sorties/vignette.png
    # A file manager hands a fresh name, or one it made empty beforehand.
    [ -z "$vide" ] || : >"$png"
    (cd "$courant" && TMPDIR=$temporaire vignette "$fichier" "$png" "$taille" >"$travail/sortie") ||
        echec "vignette de $fichier à $taille px : code $?"
    [ ! -s "$travail/sortie" ] || echec "vignette de $fichier : la sortie standard n'est pas vide"
    [ "$(ls -A "$sorties")" = vignette.png ] || echec "vignette de $fichier : $(ls -A "$sorties")"
    read -r largeur hauteur <<<"$(dimensions "$png")"
    [ -n "$largeur" ] || echec "vignette de $fichier : $(file -b "$png")"
    [ "$largeur" -le "$taille" ] && [ "$hauteur" -le "$taille" ] &&
        { [ "$largeur" -eq "$taille" ] || [ "$hauteur" -eq "$taille" ]; } ||
        echec "vignette de $fichier à $taille px : $largeur x $hauteur"
    propre "la vignette de $fichier"
}

echouer() {
    local fichier=$1 code=0
    rm -rf "$sorties" && mkdir "$sorties"
    (cd "$courant" && TMPDIR=$temporaire vignette "$fichier" "$sorties/vignette.png" 256 >"$travail/sortie" \
        2>"$travail/erreurs") || code=$?
    [ "$code" -eq 1 ] || echec "vignette de $(basename "$fichier") : code $code ($(cat "$travail/erreurs"))"
    [ ! -s "$travail/sortie" ] || echec "vignette de $(basename "$fichier") : la sortie standard n'est pas vide"
    [ -z "$(ls -A "$sorties")" ] || echec "vignette de $(basename "$fichier") : $(ls -A "$sorties")"
    propre "la vignette de $(basename "$fichier")"
}

exemple=$(realpath "$construction/examples/Accueil.qmb")
reussir "$exemple" 256
attendues=$(dimensions "$sorties/vignette.png")
reussir "$exemple" 128 vide

hostiles=$travail/hostiles
mkdir "$hostiles"
"$construction/bin/fabrique-hostiles" "$hostiles"
head -c "$(($(stat -c %s "$exemple") / 2))" "$exemple" >"$hostiles/tronque.qmb"
echo "Ceci n'est pas une archive." >"$hostiles/texte.qmb"
: >"$hostiles/vide.qmb"
for fichier in "$hostiles"/*.qmb; do
    echouer "$fichier"
done

# Under bubblewrap, as GNOME does: only the output folder can be written; the program, the menu and the
# output are bound back where they were, should they lie under /tmp.
if ! bwrap --ro-bind / / --unshare-all true 2>"$travail/bwrap"; then
    echo "bwrap ne peut pas créer d'espaces de noms ici ($(head -n 1 "$travail/bwrap")) : essai confiné sauté"
    exit 0
fi
rm -rf "$sorties" && mkdir "$sorties"
prefixe=$(dirname "$programmes")
vignette "$exemple" "$sorties/vignette.png" 256 bwrap --ro-bind / / --dev /dev --proc /proc --tmpfs /tmp \
    --ro-bind "$prefixe" "$prefixe" --ro-bind "$exemple" "$exemple" --bind "$sorties" "$sorties" \
    --unshare-all --die-with-parent --setenv TMPDIR /tmp --chdir / >"$travail/sortie" ||
    echec "vignette sous bwrap : code $?"
[ "$(ls -A "$sorties")" = vignette.png ] && [ "$(dimensions "$sorties/vignette.png")" = "$attendues" ] ||
    echec "vignette sous bwrap : $(ls -A "$sorties")"
echo "Vignettes vérifiées : $entree"
