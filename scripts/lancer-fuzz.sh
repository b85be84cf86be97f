#!/usr/bin/env bash
# lancer-fuzz.sh BUILD SECONDES: runs each fuzz target of BUILD for SECONDES, from its seeds and the
# regression corpus, in a private temporary folder. What a target finds lands in BUILD/trouvailles/TARGET/;
# copy each finding, once mended, into fuzz/regression/TARGET/ so that the tests replay it.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
secondes=$2
racine=$(pwd)
trouve=0

for cible in btnini nombres desarchiveur decoupe decodage conversion; do
    corpus="$build/corpus/$cible"
    trouvailles="$build/trouvailles/$cible"
    journal="$build/journaux/$cible.log"
    tmp="$build/tmp/$cible"
    mkdir -p "$corpus" "$trouvailles" "$(dirname "$journal")" "$tmp"
    graines=("$build/fuzz/graines/$cible")
    [ -d "fuzz/regression/$cible" ] && graines+=("fuzz/regression/$cible")
    # A whole conversion is held to what a run may take (seconds of processor, a few hundred MiB, which
    # AddressSanitizer's shadow and quarantine about double), so that an input that costs more is a finding.
    # The other targets each run a part of it.
    case $cible in
    conversion) bornes=(-timeout=8 -rss_limit_mb=1024) ;;
    *) bornes=(-timeout=20 -rss_limit_mb=2560) ;;
    esac
    echo "== $cible ($secondes s)"
    TMPDIR="$racine/$tmp" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        "$build/bin/fuzz-$cible" "$corpus" "${graines[@]}" -max_total_time="$secondes" "${bornes[@]}" \
        -print_final_stats=1 -artifact_prefix="$trouvailles/" >"$journal" 2>&1
    etat=$?
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+ +DONE' "$journal"
    grep -E 'cov: [0-9]+' "$journal" | tail -n 1
    if [ $etat -ne 0 ]; then
        trouve=1
        echo "!! $cible : trouvaille dans $trouvailles (journal $journal)"
    fi
done
exit $trouve
