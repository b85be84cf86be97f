#!/bin/sh
# bench/lot.sh BUILD: a library of 300 menus in 30 client folders, 5 of them broken and one pair whose
# names differ only in letter case, converted by `qmb2kel -r -o` with -j 1 and -j 2 side by side
# (hyperfine), after `--verifier` and one conversion on the same tree, whose failures (-q prints only them)
# are compared. Menus of 10 buttons on 1280x720 pictures, made once by
# fabrique-menu and copied. Reports only.
set -eu
construction=$(cd "$1" && pwd)
travail="$construction/bench/lot"
rm -rf "$travail"
mkdir -p "$travail/arbre" "$travail/tmp"
export TMPDIR="$travail/tmp" QT_QPA_PLATFORM=offscreen
"$construction/bin/fabrique-menu" --boutons 10 --taille 1280x720 --musique 1048576 "$travail/modele.qmb" >/dev/null 2>&1
for c in $(seq 1 30); do
    mkdir -p "$travail/arbre/client$c"
    for m in $(seq 1 10); do
        cp "$travail/modele.qmb" "$travail/arbre/client$c/menu$m.qmb"
    done
done
# Five broken: cut in the middle of their data.
for c in 3 9 14 22 27; do
    head -c 20000 "$travail/modele.qmb" > "$travail/arbre/client$c/menu5.qmb"
done
# One clash: menu7.qmb and MENU7.QMB would write the same project folder.
mv "$travail/arbre/client18/menu8.qmb" "$travail/arbre/client18/MENU7.QMB"
qmb2kel="$construction/bin/qmb2kel"
echo "Menus : $(find "$travail/arbre" -type f | wc -l)"
set +e
"$qmb2kel" --verifier -q -r -o "$travail/sortie" "$travail/arbre" 2> "$travail/verifier.txt" >/dev/null
echo "--verifier : code $? ; échecs annoncés : $(wc -l < "$travail/verifier.txt")"
"$qmb2kel" -q -r -o "$travail/sortie" --rapport "$travail/rapport.csv" "$travail/arbre" 2> "$travail/conversion.txt" >/dev/null
echo "conversion : code $? ; échecs annoncés : $(wc -l < "$travail/conversion.txt") ; lignes du rapport : $(($(wc -l < "$travail/rapport.csv") - 1))"
set -e
diff "$travail/verifier.txt" "$travail/conversion.txt" >/dev/null && echo "mêmes échecs annoncés" || diff "$travail/verifier.txt" "$travail/conversion.txt"
echo "Charge (1 min) avant : $(cut -d' ' -f1 /proc/loadavg)"
hyperfine -N -w 1 -r "${RUNS:-7}" -p "rm -rf $travail/sortie" \
    "$qmb2kel -q -j 1 -r -o $travail/sortie $travail/arbre" \
    "$qmb2kel -q -j 2 -r -o $travail/sortie $travail/arbre" -i --export-json "$travail/temps.json" 2>&1 |
    grep -v "^ *Warning\|^ *$"
python3 -c '
import json, sys
un, deux = (r["median"] for r in json.load(open(sys.argv[1]))["results"])
print(f"Médianes : -j 1 {un:.2f} s, -j 2 {deux:.2f} s, soit {un / deux:.2f} fois plus vite")' "$travail/temps.json"
echo "Charge (1 min) après : $(cut -d' ' -f1 /proc/loadavg)"
