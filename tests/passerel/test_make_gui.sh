#!/usr/bin/env bash
# make gui's script: the build tree's components are registered for its run only, never in the user's own
# registry, and its private folder is gone afterwards. Usage: test_make_gui.sh SOURCES BUILD
set -euo pipefail
sources=$1
build=$2

printf '[General]\nChemin=/bin/\nNomExe=true\n' >"$XDG_CONFIG_HOME/KEL.ini"
avant=$(ls -A "$XDG_CONFIG_HOME")
version=$("$sources/scripts/essayer-passerel.sh" "$build" --version)
[ "$version" = "passerel 1.0" ] || { echo "passerel --version : « $version »" >&2; exit 1; }
[ "$(ls -A "$XDG_CONFIG_HOME")" = "$avant" ] || { echo "réglages de l'utilisateur modifiés" >&2; ls -AR "$XDG_CONFIG_HOME" >&2; exit 1; }
[ -z "$(ls -A "$TMPDIR")" ] || { echo "restes dans TMPDIR" >&2; ls -A "$TMPDIR" >&2; exit 1; }
echo "ok"
