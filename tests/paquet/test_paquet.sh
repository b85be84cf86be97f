#!/usr/bin/env bash
# test_paquet.sh CONSTRUCTION PAQUETS: checks the Debian packages CPack made into PAQUETS (the fixture
# test_paquet_fabrique), unpacked into a root of their own, so that make test needs neither root nor a
# change to the machine.
set -euo pipefail
construction=$1
paquets_dossier=$2
travail=$(mktemp -d "${TMPDIR:-/tmp}/test-paquet.XXXXXX")
trap 'rm -rf "$travail"' EXIT

paquet=$(echo "$paquets_dossier"/passerel_*.deb)
# With passerel-kde where Dolphin's plugin is built.
for p in "$paquets_dossier"/*.deb; do
    dpkg-deb -x "$p" "$travail/racine"
done
"$(dirname "$0")/verifier-paquet.sh" "$paquet" "$travail/racine" "$construction"
