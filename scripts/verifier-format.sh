#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree is not formatted with the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format-14 >/dev/null || ./scripts/installer-dependances.sh format
mal_formes=()
while IFS= read -r -d '' fichier; do
    clang-format-14 --dry-run --Werror "$fichier" 2>/dev/null || mal_formes+=("$fichier")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#mal_formes[@]} -ne 0 ]; then
    echo "Pas au format de .clang-format (clang-format-14 -i FICHIER) :" >&2
    printf '  %s\n' "${mal_formes[@]}" >&2
    exit 1
fi
