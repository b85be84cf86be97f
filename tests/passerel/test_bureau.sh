#!/usr/bin/env bash
# Runs a test program of the window under each window manager installed, each on a private X server of
# its own: Openbox always (the dependencies install it), KWin and Mutter where they are installed
# (scripts/installer-dependances.sh bureaux). Usage: test_bureau.sh PROGRAMME [ARGUMENTS...]
set -euo pipefail

for outil in Xvfb xprop wmctrl xdotool dbus-run-session openbox; do
    command -v "$outil" >/dev/null || { echo "$outil manque (scripts/installer-dependances.sh)" >&2; exit 1; }
done

travail=$(mktemp -d)
serveur=""
trap 'kill $serveur 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$travail"' EXIT

# A session bus that activates no service: a desktop's helpers (KDE's kglobalaccel) would outlive the
# session, holding the test's output open; a manager asking for one is told at once that there is none.
# Its socket is abstract, as the system's session bus makes it: a path under a deep build folder would be
# too long for a socket.
cat >"$travail/bus.conf" <<FIN
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
FIN

# In the session: the window manager, then the program once the manager answers.
sous_gestionnaire() {
    local gestionnaire=$1 journal=$2
    shift 2
    # shellcheck disable=SC2086
    $gestionnaire >"$journal" 2>&1 &
    local gestion=$!
    for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
    local code=0
    if wmctrl -m >/dev/null 2>&1; then
        QT_QPA_PLATFORM=xcb "$@" || code=$?
    else
        echo "$gestionnaire ne démarre pas :" >&2
        cat "$journal" >&2
        code=1
    fi
    kill "$gestion" 2>/dev/null || true
    wait "$gestion" 2>/dev/null || true
    return "$code"
}
export -f sous_gestionnaire

gestionnaires=("openbox")
command -v kwin_x11 >/dev/null && gestionnaires+=("kwin_x11 --replace")
command -v mutter >/dev/null && gestionnaires+=("mutter --x11 --replace")
echecs=0
for gestionnaire in "${gestionnaires[@]}"; do
    echo "== ${gestionnaire%% *}"
    : >"$travail/ecran"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/ecran" >/dev/null 2>&1 &
    serveur=$!
    for _ in $(seq 100); do [ -s "$travail/ecran" ] && break; sleep 0.05; done
    # The program's output goes to ours through 5 and 6; the bus's own complaints, only when it fails.
    if ! DISPLAY=":$(cat "$travail/ecran")" dbus-run-session --config-file="$travail/bus.conf" -- \
        bash -c 'sous_gestionnaire "$@" >&5 2>&6' _ "$gestionnaire" "$travail/journal" "$@" \
        5>&1 6>&2 >/dev/null 2>"$travail/bus"; then
        grep -v '^dbus-daemon\[.*fd limit' "$travail/bus" >&2 || true
        echecs=$((echecs + 1))
    fi
    kill "$serveur" 2>/dev/null || true
    wait "$serveur" 2>/dev/null || true
    serveur=""
done
[ "$echecs" -eq 0 ]
