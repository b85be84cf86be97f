#!/usr/bin/env bash
# passerel --help and --version answer without any window system (over SSH, on a console), in French when
# Qt's translations are installed. Usage: test_sans_affichage.sh PASSEREL
set -euo pipefail
passerel=$1
sans() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

version=$(sans "$passerel" --version)
[ "$version" = "passerel 1.0" ] || { echo "--version : « $version »" >&2; exit 1; }
aide=$(sans "$passerel" --help)
grep -q "FICHIER.qmb" <<<"$aide" || { echo "--help : « $aide »" >&2; exit 1; }
grep -q "^Utilisation :" <<<"$aide" || { echo "--help en anglais : « $aide »" >&2; exit 1; }
grep -q "^Code de sortie" <<<"$aide" || { echo "--help sans codes de sortie" >&2; exit 1; }
! awk 'length > 80' <<<"$aide" | grep -q . || { echo "--help plus large que 80 colonnes" >&2; exit 1; }
# A wrong call without a display: one line saying what is wrong, then where to look, exit 2, no abort.
code=0
erreurs=$(sans "$passerel" --inconnue 2>&1 >/dev/null) || code=$?
[ "$code" -eq 2 ] || { echo "--inconnue : code $code" >&2; exit 1; }
attendu=$'passerel : option inconnue : « --inconnue »\nSaisissez « passerel --help » pour plus d\'informations.'
[ "$erreurs" = "$attendu" ] || { echo "--inconnue : « $erreurs »" >&2; exit 1; }
echo "ok"
