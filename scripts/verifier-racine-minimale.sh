#!/usr/bin/env bash
# verifier-racine-minimale.sh [CONSTRUCTION]: runs the whole suite as Debian's package builders may, in a root
# where only /proc is mounted: the device nodes a new root holds, no /dev/pts, no /sys, no mount of the
# host's. Root only; says so and does nothing where a mount namespace cannot be had.
set -euo pipefail
construction=$(realpath "${1:-build}")
if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
    echo "Racine minimale : sautée (il faut root et un espace de noms de montage)."
    exit 0
fi
racine=$(mktemp -d)
trap 'rmdir "$racine"' EXIT
unshare --mount --propagation private bash -euo pipefail -c '
racine=$1
construction=$2
mount --bind / "$racine"
mount -t proc proc "$racine/proc"
# What debootstrap puts in /dev, on a tmpfs of this namespace rather than on the host.
mount -t tmpfs -o mode=755 dev "$racine/dev"
cd "$racine/dev"
mknod -m 666 null c 1 3
mknod -m 666 zero c 1 5
mknod -m 666 full c 1 7
mknod -m 666 random c 1 8
mknod -m 666 urandom c 1 9
mknod -m 666 tty c 5 0
mknod -m 666 ptmx c 5 2
mknod -m 600 console c 5 1
mkdir -m 755 pts
mkdir -m 1777 shm
ln -s /proc/self/fd fd
ln -s /proc/self/fd/0 stdin
ln -s /proc/self/fd/1 stdout
ln -s /proc/self/fd/2 stderr
chroot "$racine" /bin/bash -c "cd \"$construction\" && ctest --output-on-failure -j$(nproc)"
' racine-minimale "$racine" "$construction"
