#!/usr/bin/env bash
# Installs the Debian package on this machine with apt-get, as a user would (dependencies and recommended
# packages resolved from the archive), checks the installed system with a user who registered nothing,
# then removes the package. Run by .ci/run on a fresh machine; needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
construction=${1:-build}

make package BUILD="$construction"
paquet=$(realpath "$construction"/passerel_*.deb)
# And passerel-kde, where Dolphin's plugin is built.
paquets=("$paquet")
for kde in "$construction"/passerel-kde_*.deb; do
    [ ! -f "$kde" ] || paquets+=("$(realpath "$kde")")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${paquets[@]}"
noms=()
for p in "${paquets[@]}"; do
    noms+=("$(dpkg-deb -f "$p" Package)")
done
trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq "${noms[@]}"' EXIT

utilisateur=$(mktemp -d)
# GNOME's thumbnail check hands its menus to the user nobody, who must reach them.
chmod 755 "$utilisateur"
mkdir -p "$utilisateur/tmp" "$utilisateur/config" "$utilisateur/runtime"
chmod 700 "$utilisateur/runtime"
HOME=$utilisateur TMPDIR=$utilisateur/tmp XDG_CONFIG_HOME=$utilisateur/config XDG_RUNTIME_DIR=$utilisateur/runtime \
    tests/paquet/verifier-paquet.sh "$paquet" / "$construction"
rm -rf "$utilisateur"
