#!/usr/bin/env bash
# fabriquer-paquets.sh CONSTRUCTION PAQUETS: the Debian packages made by CPack, afresh, into PAQUETS, for the
# checks that read them side by side.
set -euo pipefail
construction=$1
paquets=$2
rm -rf "$paquets"
mkdir -p "$paquets"
cpack --config "$construction/CPackConfig.cmake" -B "$paquets/cpack" >"$paquets/cpack.log" 2>&1 || {
    cat "$paquets/cpack.log" >&2
    exit 1
}
mv "$paquets"/cpack/*.deb "$paquets/"
rm -rf "$paquets/cpack"
