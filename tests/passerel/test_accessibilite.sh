#!/usr/bin/env bash
# Passerel's window as a screen reader meets it, through AT-SPI on a private X server and D-Bus session:
# with KEL detected, then without. Usage: test_accessibilite.sh PASSEREL
set -euo pipefail
passerel=$1
ici=$(dirname "$0")

for outil in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$outil" >/dev/null || { echo "$outil manque (scripts/installer-dependances.sh)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "pyatspi manque (scripts/installer-dependances.sh)" >&2; exit 1; }

travail=$(mktemp -d)
serveur=""
trap 'kill $serveur 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$travail"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/ecran" >/dev/null 2>&1 &
serveur=$!
for _ in $(seq 100); do [ -s "$travail/ecran" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$travail/ecran")"

# In the session, which starts the accessibility bus when Passerel asks for it: Passerel, then the reader.
lire() {
    local passerel=$1 focus=$2
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$passerel" &
    local fenetre=$!
    local code=0
    /usr/bin/python3 "$ici/arbre_accessible.py" "$focus" || code=$?
    kill "$fenetre" 2>/dev/null || true
    wait "$fenetre" 2>/dev/null || true
    return "$code"
}
export -f lire
export ici

echecs=0
for detection in avec sans; do
    echo "== KEL $detection"
    if [ "$detection" = avec ]; then
        printf '[General]\nChemin=/opt/KEL/\nNomExe=kel\n' >"$XDG_CONFIG_HOME/KEL.ini"
        focus="Chemin du fichier QMB à ouvrir avec KEL"
    else
        rm -f "$XDG_CONFIG_HOME/KEL.ini"
        focus="Chemin du fichier QMB à convertir"
    fi
    # Passerel's and the reader's output go to ours through 5 and 6; the buses' own complaints, only when
    # the session fails.
    if ! dbus-run-session -- bash -c 'lire "$@" >&5 2>&6' _ "$passerel" "$focus" 5>&1 6>&2 >/dev/null \
        2>"$travail/bus"; then
        grep -v '^dbus-daemon\[.*fd limit' "$travail/bus" >&2 || true
        echecs=$((echecs + 1))
    fi
done
[ "$echecs" -eq 0 ]
