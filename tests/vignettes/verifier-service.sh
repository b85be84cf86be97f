#!/usr/bin/env bash
# verifier-service.sh SERVICE PREFIXE CONSTRUCTION
# Has the thumbnail service SERVICE (tumbler, gnome, cinnamon, mate: see demander-vignettes.py) draw the
# sample menu of the build folder CONSTRUCTION and refuse a broken one, with qmb2kel and its thumbnailer
# entry from the installation PREFIXE (bin/, share/thumbnailers/; a build folder is laid out so).
# GNOME's factory runs thumbnailers in a sandbox that shows only /usr, and never as root: a PREFIXE
# elsewhere is shown as /usr/local in a mount namespace of the test's own, and root hands the request to
# the user nobody. Exits 77 when the service, or what it needs, cannot be had here.
set -euo pipefail

service=$1
prefixe=$(realpath "$2")
construction=$(realpath "$3")
ici=$(dirname "$(realpath "$0")")
SAUTE=77
saute() {
    echo "sauté : $*"
    exit $SAUTE
}

travail=$(mktemp -d "${ESSAI_PARTAGE:-/tmp}/verifier-service.XXXXXX")
trap 'rm -rf "$travail"' EXIT
chmod 755 "$travail"
# A user's cache folder is there before any thumbnail: Nemo's factory makes only its own folders in it.
mkdir -p "$travail/menus" "$travail/maison/cache" "$travail/tmp"
mkdir -m 700 "$travail/execution"
cp "$construction/examples/Accueil.qmb" "$travail/menus/"
echo "Ceci n'est pas une archive." >"$travail/menus/casse.qmb"

# What the service needs to find qmb2kel and its entry, in a home of its own.
environnement=(HOME="$travail/maison" XDG_CACHE_HOME="$travail/maison/cache" XDG_CONFIG_HOME="$travail/maison/config"
    XDG_DATA_HOME="$travail/maison/donnees" XDG_RUNTIME_DIR="$travail/execution" TMPDIR="$travail/tmp"
    PATH="$prefixe/bin:/usr/bin:/bin"
    XDG_DATA_DIRS="$prefixe/share:/usr/share" LC_ALL=C.UTF-8)
enveloppe=()
case $service in
tumbler)
    command -v dbus-run-session >/dev/null || saute "dbus-run-session n'est pas installé"
    [ -x /usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd ] || saute "tumbler n'est pas installé"
    enveloppe=(dbus-run-session --)
    ;;
gnome)
    if [ "$(id -u)" -eq 0 ]; then
        command -v setpriv >/dev/null || saute "setpriv n'est pas installé"
        getent passwd 65534 >/dev/null || saute "pas d'utilisateur nobody (65534)"
        chown -R 65534:65534 "$travail/menus" "$travail/maison" "$travail/tmp" "$travail/execution"
        enveloppe=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    "${enveloppe[@]}" test -r "$travail/menus/Accueil.qmb" -a -r "$ici/demander-vignettes.py" ||
        saute "l'utilisateur $("${enveloppe[@]}" id -un) ne peut pas lire $travail ou $ici"
    command -v bwrap >/dev/null || saute "bubblewrap n'est pas installé"
    # A sanitizer build's leak check stops the process's threads through ptrace, which GNOME's
    # system-call filter forbids.
    environnement+=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
    "${enveloppe[@]}" bwrap --ro-bind / / --unshare-all true 2>/dev/null ||
        saute "bwrap ne crée pas d'espace de noms pour l'utilisateur $("${enveloppe[@]}" id -un)"
    case $prefixe in
    /usr | /usr/*) ;;
    *)
        [ "$(id -u)" -eq 0 ] || saute "$prefixe n'est pas sous /usr, et seul root peut l'y montrer"
        enveloppe=(bwrap --dev-bind / / --ro-bind "$prefixe" /usr/local -- "${enveloppe[@]}")
        environnement+=(PATH=/usr/local/bin:/usr/bin:/bin XDG_DATA_DIRS=/usr/local/share:/usr/share)
        ;;
    esac
    ;;
cinnamon | mate) ;;
*)
    echo "service inconnu : $service" >&2
    exit 2
    ;;
esac

code=0
env -u LD_LIBRARY_PATH -u DBUS_SESSION_BUS_ADDRESS "${environnement[@]}" "${enveloppe[@]}" /usr/bin/python3 \
    "$ici/demander-vignettes.py" "$service" "$travail/menus/Accueil.qmb" "$travail/menus/casse.qmb" \
    >"$travail/journal" 2>&1 || code=$?
# The services' own chatter (dbus-daemon's, tumbler's) is shown only when it helps.
if [ "$code" -ne 0 ]; then
    cat "$travail/journal" >&2
    exit "$code"
fi
grep -E "^(sauté|tumbler|gnome|cinnamon|mate) " "$travail/journal" || true
