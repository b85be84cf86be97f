#!/usr/bin/env bash
# verifier-completion.sh FICHIER: the bash completion of qmb2kel in FICHIER, loaded over bash-completion as
# an interactive shell does, offers what each place on the command line takes.
set -euo pipefail
fichier=$(realpath "$1")
dossier=$(mktemp -d "${TMPDIR:-/tmp}/verifier-completion.XXXXXX")
trap 'rm -rf "$dossier"' EXIT
cd "$dossier"
mkdir Sortie
touch Accueil.qmb ANCIEN.QMB Mixte.Qmb notes.txt fond.png

set +euo pipefail
source /usr/share/bash-completion/bash_completion
source "$fichier"
set -euo pipefail
# The function the file registers for qmb2kel.
fonction=$(complete -p qmb2kel | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$fonction" ] || { echo "ÉCHEC : $fichier n'inscrit pas de complétion pour qmb2kel" >&2; exit 1; }

echecs=0
# propose "LIGNE" "ATTENDU": ATTENDU is what completing the last word of LIGNE offers, sorted, one space apart.
propose() {
    local ligne=$1 attendu=$2 obtenu
    COMP_LINE=$ligne
    COMP_POINT=${#ligne}
    read -r -a COMP_WORDS <<<"$ligne"
    [[ $ligne == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    set +euo pipefail
    "$fonction" qmb2kel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    set -euo pipefail
    obtenu=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    if [ "$obtenu" != "$attendu" ]; then
        echo "ÉCHEC : « $ligne » propose « $obtenu », attendu « $attendu »" >&2
        echecs=$((echecs + 1))
    fi
}

propose "qmb2kel " "ANCIEN.QMB Accueil.qmb Mixte.Qmb Sortie"
propose "qmb2kel Accueil.qmb " "ANCIEN.QMB Accueil.qmb Mixte.Qmb Sortie"
propose "qmb2kel -o " "Sortie"
propose "qmb2kel --sortie=" "Sortie"
propose "qmb2kel --apercu " "Sortie fond.png"
propose "qmb2kel -j " ""
propose "qmb2kel --ppp " ""
propose "qmb2kel --taille " ""
propose "qmb2kel --s" "--silencieux --size --sortie"
propose "qmb2kel --ver" "--verifier --version"
propose "qmb2kel --" "--aide --apercu --check --force --forcer --help --jobs --nul --output --ppp --preview \
--quiet --rapport --recursif --recursive --report --silencieux --size --sortie --taches --taille --thumbnail \
--verifier --version --vignette"
propose "qmb2kel -" "--aide --apercu --check --force --forcer --help --jobs --nul --output --ppp --preview \
--quiet --rapport --recursif --recursive --report --silencieux --size --sortie --taches --taille --thumbnail \
--verifier --version --vignette -0 -V -f -h -j -o -q -r"
propose "qmb2kel --rapport " "Sortie"
[ "$echecs" -eq 0 ]
