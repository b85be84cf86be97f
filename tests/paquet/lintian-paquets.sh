#!/usr/bin/env bash
# lintian-paquets.sh CONSTRUCTION PAQUETS: Debian's own checker on the packages in PAQUETS, run once: its
# errors fail, its warnings are shown. Programs that read untrusted files are built hardened: none of its
# hardening tags, pedantic ones included, unless in a sanitizer build, which leaves the fortified calls out
# on purpose. Only its tag lines count: as root it also warns, on standard error, that it runs as root.
set -euo pipefail
construction=$1
paquets=("$2"/*.deb)
journal=$(mktemp "${TMPDIR:-/tmp}/lintian.XXXXXX")
trap 'rm -f "$journal"' EXIT
lintian --fail-on error --display-level '>=pedantic' "${paquets[@]}" >"$journal" 2>&1 || {
    cat "$journal" >&2
    exit 1
}
durcissement=""
grep -q '^PASSEREL_SANITIZE:BOOL=ON$' "$construction/CMakeCache.txt" ||
    durcissement=$(grep -E '^[EWIPXO]: [^ ]+: (hardening-no-bindnow|hardening-no-fortify-functions|hardening-no-pie|hardening-no-relro)( |$)' \
        "$journal" || true)
[ -z "$durcissement" ] || {
    echo "$durcissement" >&2
    exit 1
}
