#!/usr/bin/env bash
# test_paquet.sh CONSTRUCTION: builds the Debian package with CPack and checks it unpacked into a root of
# its own, so that make test needs neither root nor a change to the machine.
set -euo pipefail
construction=$1
travail=$(mktemp -d "${TMPDIR:-/tmp}/test-paquet.XXXXXX")
trap 'rm -rf "$travail"' EXIT

cpack --config "$construction/CPackConfig.cmake" -B "$travail/cpack" >"$travail/cpack.log" 2>&1 || {
    cat "$travail/cpack.log" >&2
    exit 1
}
paquet=$(echo "$travail"/cpack/passerel_*.deb)
# With passerel-kde where Dolphin's plugin is built.
paquets=("$travail"/cpack/*.deb)
# Debian's own checker, run once: its errors fail, its warnings are shown. Programs that read untrusted files
# are built hardened: none of its hardening tags, pedantic ones included, unless in a sanitizer build, which
# leaves the fortified calls out on purpose. Only its tag lines count: as root it also warns, on standard
# error, that it runs as root.
lintian --fail-on error --display-level '>=pedantic' "${paquets[@]}" >"$travail/lintian.log" 2>&1 || {
    cat "$travail/lintian.log" >&2
    exit 1
}
durcissement=""
grep -q '^PASSEREL_SANITIZE:BOOL=ON$' "$construction/CMakeCache.txt" ||
    durcissement=$(grep -E '^[EWIPXO]: [^ ]+: (hardening-no-bindnow|hardening-no-fortify-functions|hardening-no-pie|hardening-no-relro)( |$)' \
        "$travail/lintian.log" || true)
[ -z "$durcissement" ] || {
    echo "$durcissement" >&2
    exit 1
}
for p in "${paquets[@]}"; do
    dpkg-deb -x "$p" "$travail/racine"
done
"$(dirname "$0")/verifier-paquet.sh" "$paquet" "$travail/racine" "$construction"
