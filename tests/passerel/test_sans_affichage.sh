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
if [ -e /usr/share/qt6/translations/qtbase_fr.qm ]; then
    grep -q "^Utilisation :" <<<"$aide" || { echo "--help en anglais : « $aide »" >&2; exit 1; }
fi
echo "ok"
