#!/usr/bin/env bash
# Retakes the README's pictures under a private X server (Xvfb), with private settings and components
# registered for this run only: Passerel's window, then the conversion window during a long conversion.
# Installs what it needs (Xvfb, xdotool, xwd, ImageMagick's convert, Qt's French translations) when
# missing. Usage: docs/captures/prendre.sh [BUILD] [:DISPLAY]
set -euo pipefail

racine=$(cd "$(dirname "$0")/../.." && pwd)
"$racine/scripts/installer-dependances.sh" captures
build=$(cd "${1:-$racine/build}" && pwd)
affichage=${2:-:57}
captures="$racine/docs/captures"
bac=$(mktemp -d)

Xvfb "$affichage" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
passerel=""
finir() {
    [ -n "$passerel" ] && kill "$passerel" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$bac"
}
trap finir EXIT

export DISPLAY=$affichage QT_QPA_PLATFORM=xcb HOME=$bac XDG_CONFIG_HOME=$bac/config TMPDIR=$bac/tmp \
    XDG_RUNTIME_DIR=$bac/runtime
mkdir -p "$XDG_CONFIG_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# KEL "detected" so that the upper frame is enabled; /bin/true stands in for it.
printf '[General]\nChemin=/bin/\nNomExe=true\n' >"$XDG_CONFIG_HOME/KEL.ini"
"$build/bin/inscrire-composant" "$build/lib/passerel/libConvergo.so" "$build/lib/passerel/libDesarchiveur.so" >/dev/null
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

titre="Prise en charge du format QMB pour KEL II"
fenetre() { xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
# Without a window manager the window has no frame: xwd -id takes exactly its inside.
png() { convert "xwd:$1" -strip -define png:compression-level=9 "png:$2"; }

"$build/bin/passerel" "$build/examples/Accueil.qmb" &
passerel=$!
id=$(fenetre "$titre")
sleep 1
xwd -silent -id "$id" -out "$bac/passerel.xwd"
png "$bac/passerel.xwd" "$captures/passerel.png"
kill "$passerel"
wait "$passerel" 2>/dev/null || true

# A menu big enough for the conversion to last a few seconds; "Valider" of the upper frame starts it.
"$build/bin/fabrique-menu" --boutons 101 --taille 3840x2160 "$bac/gros menu.qmb" >/dev/null
"$build/bin/passerel" "$bac/gros menu.qmb" &
passerel=$!
id=$(fenetre "$titre")
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
# Command5: its centre is at 280,136 pixels of a 412x411 window (15 twips per pixel).
xdotool mousemove --window "$id" $((280 * WIDTH / 412)) $((136 * HEIGHT / 411)) click 1
conversion=$(fenetre Conversion)
# Frames all along the run; the last ones show the resources copied after the buttons, the one before
# them the cutting of a later button.
n=0
while xwd -silent -id "$conversion" -out "$bac/vue$n.xwd" 2>/dev/null; do
    n=$((n + 1))
    sleep 0.05
done
[ "$n" -gt 2 ] || { echo "prendre.sh : fenêtre « Conversion » non capturée" >&2; exit 1; }
png "$bac/vue$((n - 2)).xwd" "$captures/conversion.png"
ls -l "$captures"/*.png
