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
# Debian's own checker: its errors fail, its warnings are shown.
lintian --fail-on error "${paquets[@]}" >"$travail/lintian.log" 2>&1 || {
    cat "$travail/lintian.log" >&2
    exit 1
}
# Programs that read untrusted files are built hardened: none of lintian's hardening tags, pedantic ones
# included.
# Only its tag lines count: as root it also warns, on standard error, that it runs as root. A sanitizer build
# leaves the fortified calls out on purpose.
durcissement=""
grep -q '^PASSEREL_SANITIZE:BOOL=ON$' "$construction/CMakeCache.txt" || durcissement=$(lintian --display-level '>=pedantic' \
    --tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-pie,hardening-no-relro "${paquets[@]}" 2>/dev/null |
    grep -E '^[EWIPXO]: ' || true)
[ -z "$durcissement" ] || {
    echo "$durcissement" >&2
    exit 1
}
for p in "${paquets[@]}"; do
    dpkg-deb -x "$p" "$travail/racine"
done
"$(dirname "$0")/verifier-paquet.sh" "$paquet" "$travail/racine" "$construction"
