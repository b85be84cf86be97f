#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# With "demo", only what building and running the converter needs (make demo).
# With "bench", also the public tools the benchmark compares against (make bench only).
# With "captures", also the private X server and the tools that take the README's pictures
# (docs/captures/prendre.sh).
# With "bureaux", also KWin and Mutter, under which the window's test then runs beside Openbox.
# With "format", also clang-format (scripts/verifier-format.sh).
# With "fuzz", also clang and its libFuzzer runtime (make fuzz only). make test-sanitize needs nothing more:
# gcc's AddressSanitizer and UBSan runtimes come with build-essential.
set -euo pipefail

# What building and running the converter needs (dpkg-dev: the build's hardening flags), and the helpers'
# system-call filter.
paquets_demo=(build-essential cmake pkg-config dpkg-dev qt6-base-dev libarchive-dev libjpeg62-turbo-dev zlib1g-dev
    libseccomp-dev)
paquets=("${paquets_demo[@]}")
# The Debian package and the desktop files: CPack's dependency list, the validators (lintian for the
# package), the MIME and desktop databases, what answers "which type, which application" as a desktop
# does, and bash-completion, which loads qmb2kel's completion in its check.
paquets+=(dpkg-dev file desktop-file-utils appstream groff-base shared-mime-info xdg-utils libfile-mimeinfo-perl
    lintian bash-completion)
# The manual pages are rendered by man-db's man and checked by mandoc, as Debian's tools read them; the
# report's test reads it back with Python's csv module.
paquets+=(man-db mandoc python3)
# cpack -G RPM, and what unpacks an RPM in its check.
paquets+=(rpm cpio)
# The thumbnailer's check runs it once confined as GNOME confines thumbnailers.
paquets+=(bubblewrap)
# The file managers' thumbnail services, driven for real by the thumbnail tests: tumbler (Thunar) on a D-Bus
# session of its own, and the factories of GNOME Files, Nemo and Caja through Python's GObject bindings
# (Caja's needs its settings schema, from mate-desktop-common).
paquets+=(tumbler dbus-daemon python3-gi gir1.2-gdkpixbuf-2.0 gir1.2-gnomedesktop-3.0 gir1.2-cinnamondesktop-3.0
    gir1.2-matedesktop-2.0 mate-desktop-common)
# Dolphin's thumbnail plugin, against Qt 5 and KDE Frameworks 5 as Debian 12's Dolphin loads them.
paquets+=(extra-cmake-modules libkf5kio-dev qtbase5-dev)
# Qt's own words (file dialog, Yes/No, command-line help) in French, for make gui, the tests and the pictures;
# the package recommends it.
paquets+=(qt6-translations-l10n)
# The window under a real window manager on a private X server (Openbox; xprop, wmctrl and xdotool read and
# drive the desktop in a D-Bus session of its own).
paquets+=(xvfb openbox x11-utils wmctrl xdotool dbus-daemon)
# The window as a screen reader reads it: the accessibility bus and its Python client.
paquets+=(at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
# liburing-dev: bench/vidange.cpp compares io_uring with the threads the flush uses.
paquets_bench=(time hyperfine libarchive-tools libjpeg-turbo-progs imagemagick liburing-dev)
[ "${1:-}" = "bench" ] && paquets+=("${paquets_bench[@]}")
paquets_captures=(xvfb xdotool x11-apps x11-utils imagemagick)
[ "${1:-}" = "captures" ] && paquets+=("${paquets_captures[@]}")
# KWin with its Breeze frames, and Mutter.
paquets_bureaux=(kwin-x11 kwin-style-breeze mutter)
[ "${1:-}" = "bureaux" ] && paquets+=("${paquets_bureaux[@]}")
paquets_fuzz=(clang-14 libclang-rt-14-dev)
[ "${1:-}" = "fuzz" ] && paquets+=("${paquets_fuzz[@]}")
# With "format", the formatter CI checks the tree with.
[ "${1:-}" = "format" ] && paquets+=(clang-format-14)

[ "${1:-}" = "demo" ] && paquets=("${paquets_demo[@]}")

manquants=()
for paquet in "${paquets[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed"; then
        manquants+=("$paquet")
    fi
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Installation de : ${manquants[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
