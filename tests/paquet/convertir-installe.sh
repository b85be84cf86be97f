#!/usr/bin/env bash
# convertir-installe.sh PREFIXE CONSTRUCTION DOSSIER
# Converts the sample menu of the build folder CONSTRUCTION into DOSSIER (made here, as Passerel makes it
# before it calls Convergo) through the component service of the installation PREFIXE alone: its
# libraries, found by the registry beside them, for a user who registered nothing, on a system that names
# no component.
set -euo pipefail
prefixe=$1
construction=$2
dossier=$3
vide=$(mktemp -d "${TMPDIR:-/tmp}/convertir-installe.XXXXXX")
trap 'rm -rf "$vide"' EXIT
mkdir -p "$vide/utilisateur" "$vide/systeme" "$dossier"
# The installed libraries in place of the build's, the program from the build.
# This step is about the registry and the bytes; leaks are the other tests' business. Under the sanitizers,
# LeakSanitizer's own tracer was once seen to crash here at exit ("Tracer caught signal 11"), not reproduced
# in six runs alone: it is left out of this one call.
XDG_CONFIG_HOME=$vide/utilisateur XDG_CONFIG_DIRS=$vide/systeme QT_QPA_PLATFORM=offscreen \
    LD_LIBRARY_PATH=$prefixe/lib/passerel ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    "$construction/bin/convertir-par-composant" "$construction/examples/Accueil.qmb" "$dossier" >/dev/null
