#!/usr/bin/env bash
# Installs the Debian package on this machine with apt-get, as a user would (dependencies and recommended
# packages resolved from the archive), checks the installed system with a user who registered nothing,
# then removes the package. Run by .ci/run on a fresh machine; needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
construction=${1:-build}

make package BUILD="$construction"
paquet=$(realpath "$construction"/passerel_*.deb)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$paquet"
trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq passerel' EXIT

utilisateur=$(mktemp -d)
mkdir -p "$utilisateur/tmp" "$utilisateur/config" "$utilisateur/runtime"
chmod 700 "$utilisateur/runtime"
HOME=$utilisateur TMPDIR=$utilisateur/tmp XDG_CONFIG_HOME=$utilisateur/config XDG_RUNTIME_DIR=$utilisateur/runtime \
    tests/paquet/verifier-paquet.sh "$paquet" / "$construction"
rm -rf "$utilisateur"
