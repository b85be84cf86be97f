#!/usr/bin/env bash
# chemins-recherche.sh CHEMIN...: refuses every ELF program or library, among the files given and below the
# folders given, whose library search path (RUNPATH or RPATH) holds an empty or a relative entry: the loader
# takes those from the current folder, where a downloaded library would then run. Absolute entries and
# entries relative to the binary itself ($ORIGIN) are fine.
set -euo pipefail

fautes=0
verifier() {
    local fichier=$1 ligne chemin entree
    local -a entrees
    while IFS= read -r ligne; do
        chemin=${ligne#*[}
        chemin=${chemin%]}
        if [[ -z $chemin || $chemin == :* || $chemin == *: || $chemin == *::* ]]; then
            echo "$fichier : entrée vide dans « $chemin »" >&2
            fautes=1
        fi
        IFS=: read -ra entrees <<<"$chemin"
        for entree in "${entrees[@]}"; do
            case $entree in
            '' | /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
            *)
                echo "$fichier : entrée relative « $entree » dans « $chemin »" >&2
                fautes=1
                ;;
            esac
        done
    done < <(readelf -d "$fichier" 2>/dev/null | grep -E '\((RPATH|RUNPATH)\)' || true)
}

binaires=0
for chemin in "$@"; do
    while IFS= read -r -d '' fichier; do
        # Programs and libraries only: objects and archives have no search path of their own.
        [ "$(head -c 4 "$fichier" 2>/dev/null | tr -d '\0')" = $'\x7fELF' ] || continue
        binaires=$((binaires + 1))
        verifier "$fichier"
    done < <(find "$chemin" -ignore_readdir_race \( -type d -name 'env-*' -prune \) -o -type f \
        \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -print0)
done
[ "$binaires" -gt 0 ] || {
    echo "aucun programme ni bibliothèque sous $*" >&2
    exit 1
}
[ "$fautes" -eq 0 ] || exit 1
echo "$binaires programmes et bibliothèques : chemins de recherche absolus ou relatifs à eux-mêmes"
