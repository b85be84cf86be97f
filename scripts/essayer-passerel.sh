#!/usr/bin/env bash
# make gui: starts the build tree's Passerel with the build tree's components registered in a private
# configuration folder, for this run only. Registered in the user's own registry, they would win over an
# installed Passerel's and break it once the clone is gone. KEL's settings are the user's, as in an
# ordinary start. Usage: scripts/essayer-passerel.sh [BUILD] [ARGUMENTS OF PASSEREL...]
set -euo pipefail

build=${1:-build}
[ $# -gt 0 ] && shift
reglages=${XDG_CONFIG_HOME:-$HOME/.config}
prive=$(mktemp -d)
trap 'rm -rf "$prive"' EXIT

if [ -e "$reglages/KEL.ini" ]; then
    ln -s "$reglages/KEL.ini" "$prive/KEL.ini"
fi
export XDG_CONFIG_HOME=$prive
"$build/bin/inscrire-composant" "$build/lib/passerel/libConvergo.so" "$build/lib/passerel/libDesarchiveur.so" >/dev/null
"$build/bin/passerel" "$@"
