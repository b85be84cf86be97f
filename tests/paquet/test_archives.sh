#!/usr/bin/env bash
# test_archives.sh CONSTRUCTION TGZ|RPM
# cpack -G TGZ or -G RPM on the build folder CONSTRUCTION: the archive holds what an installation holds,
# names neither the build folder nor CPack's staging folder, and, unpacked anywhere, converts the sample
# menu through qmb2kel and through the component service. The RPMs carry their own description and
# licence. Exits 77 for RPM where rpmbuild is not installed.
set -euo pipefail
construction=$(realpath "$1")
generateur=$2
ici=$(dirname "$(realpath "$0")")
travail=$(mktemp -d "${TMPDIR:-/tmp}/test-archives.XXXXXX")
trap 'rm -rf "$travail"' EXIT
echec() {
    echo "ÉCHEC : $*" >&2
    exit 1
}
[ "$generateur" != RPM ] || command -v rpmbuild >/dev/null || {
    echo "sauté : rpmbuild n'est pas installé"
    exit 77
}

cpack --config "$construction/CPackConfig.cmake" -G "$generateur" -B "$travail/cpack" >"$travail/cpack.log" 2>&1 || {
    cat "$travail/cpack.log" >&2
    echec "cpack -G $generateur"
}
# What an installation under /usr holds, staged.
DESTDIR=$travail/etage cmake --install "$construction" --prefix /usr >/dev/null
attendus=$(cd "$travail/etage/usr" && find . ! -type d | sort)

# Unpacked somewhere that is neither the build nor where CPack staged it.
racine=$travail/ailleurs
mkdir "$racine"
case $generateur in
TGZ)
    archives=("$travail"/cpack/passerel-*.tar.gz)
    [ ${#archives[@]} -eq 1 ] || echec "une archive attendue : ${archives[*]}"
    tar -xzf "${archives[0]}" -C "$racine"
    prefixe=$(echo "$racine"/passerel-*)
    ;;
RPM)
    archives=("$travail"/cpack/*.rpm)
    for archive in "${archives[@]}"; do
        licence=$(rpm -qp --qf '%{LICENSE}' "$archive" 2>/dev/null)
        [ "$licence" = LicenseRef-proprietary ] || echec "$(basename "$archive") : licence « $licence »"
        description=$(rpm -qp --qf '%{DESCRIPTION}' "$archive" 2>/dev/null)
        case $description in
        "" | *"built using CMake"* | "no package description") echec "$(basename "$archive") : description « $description »" ;;
        esac
        (cd "$racine" && rpm2cpio "$archive" | cpio -idm --quiet)
    done
    prefixe=$racine/usr
    ;;
*)
    echo "générateur inconnu : $generateur" >&2
    exit 2
    ;;
esac

obtenus=$(cd "$prefixe" && find . ! -type d | sort)
[ "$obtenus" = "$attendus" ] || echec "contenu de l'archive : $(diff <(echo "$attendus") <(echo "$obtenus") | head -10)"
# Programs and libraries are judged by their search path alone, as in the Debian package's check.
while read -r fichier; do
    if file -b "$prefixe/$fichier" | grep -q '^ELF'; then
        ! readelf -d "$prefixe/$fichier" | grep -E 'RPATH|RUNPATH' | grep -qF -e "$construction" -e "$travail"
    else
        ! zgrep -qF -e "$construction" -e "$travail" "$prefixe/$fichier"
    fi || echec "$fichier désigne le dossier de construction ou celui de CPack"
done <<<"$obtenus"

"$construction/bin/qmb2kel" "$construction/examples/Accueil.qmb" "$travail/reference" >/dev/null
env -u LD_LIBRARY_PATH "$prefixe/bin/qmb2kel" "$construction/examples/Accueil.qmb" "$travail/qmb2kel" >/dev/null ||
    echec "qmb2kel de l'archive"
diff -r "$travail/reference" "$travail/qmb2kel" >/dev/null || echec "qmb2kel de l'archive ne convertit pas de même"
"$ici/convertir-installe.sh" "$prefixe" "$construction" "$travail/composant" || echec "Convergo de l'archive"
diff -r "$travail/reference" "$travail/composant" >/dev/null || echec "Convergo de l'archive ne convertit pas de même"
echo "Archive $generateur vérifiée : ${archives[*]}"
