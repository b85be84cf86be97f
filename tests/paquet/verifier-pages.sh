#!/usr/bin/env bash
# verifier-pages.sh PAGE...: each manual page (compressed or not) renders cleanly. man-db's man and
# Debian's mandoc find nothing to warn about; no word is broken by hyphenation, at several widths (a break
# at a hyphen the source writes is no hyphenation); the French punctuation that takes a space before it
# (: ; ! ? ») or after it («) has an unbreakable one.
set -euo pipefail
export LC_ALL=C.UTF-8
travail=$(mktemp -d "${TMPDIR:-/tmp}/verifier-pages.XXXXXX")
trap 'rm -rf "$travail"' EXIT
echecs=0
echec() {
    echo "ÉCHEC : $*" >&2
    echecs=$((echecs + 1))
}

for page in "$@"; do
    nom=$(basename "${page%.gz}")
    source=$travail/$nom
    if [[ $page == *.gz ]]; then zcat "$page" >"$source"; else cp "$page" "$source"; fi

    avertissements=$(MANWIDTH=80 man --warnings -l "$source" 2>&1 >/dev/null || true)
    [ -z "$avertissements" ] || echec "$nom, man --warnings : $avertissements"
    avertissements=$(mandoc -T lint -W warning "$source" 2>&1 || true)
    [ -z "$avertissements" ] || echec "$nom, mandoc -T lint : $avertissements"

    # The source's words as written, \- read as -, to tell a hyphen of the text from a break.
    sed 's/\\-/-/g; s/\\f[BIRP]//g' "$source" >"$travail/mots"
    for largeur in 60 80 100 132; do
        rendu=$(MANWIDTH=$largeur man -l "$source" 2>/dev/null)
        coupes=$(awk -v fichier="$travail/mots" '
            BEGIN { while ((getline ligne < fichier) > 0) texte = texte " " ligne }
            fin != "" {
                suite = $1; sub(/[.,;:!?)»]+$/, "", suite)
                if (index(texte, fin "-" suite) == 0) print fin "‐" suite
                fin = ""
            }
            /[[:alpha:]]‐$/ { fin = $NF; sub(/‐$/, "", fin); sub(/^[(«]+/, "", fin) }
        ' <<<"$rendu")
        [ -z "$coupes" ] || echec "$nom à $largeur colonnes, césure : $(tr '\n' ' ' <<<"$coupes")"
    done

    # Text lines and macro arguments alike; comments aside.
    secables=$(grep -nE '(^|[^\\]) [:;!?»]|« ' "$source" | grep -vE '^[0-9]+:\.\\"' || true)
    [ -z "$secables" ] || echec "$nom, espace sécable avant une ponctuation : $(head -3 <<<"$secables")"
done
[ "$echecs" -eq 0 ]
