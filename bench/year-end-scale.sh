#!/usr/bin/env bash
# The whole year-end at scale: makes the sample company at each scale, closes its year with examples/year-end.sh
# (the stock transfer costing by FIFO) and prints each program's time and peak memory beside the floor, which is
# copying the company's database file plus one plain SQLite grouped sum over each of its three large tables.
# Exits 1 when a year-end takes more than 40 times its floor at scales below 1000 and 20 times from 1000 on, or more
# than 500 MiB in one program, or when the largest scale takes more than 1.2 times as long per scale as the smallest
# (12 times for ten times the data), or when a program does not end well. A start of palso that runs several
# programs shows as one line per program and a line "start" for logging in and loading the module.
#
# Usage: bench/year-end-scale.sh [--keep] [SCALE...]    (default: 100 1000; --keep leaves the data folders)
# PALSO names the palso program (default: build/bin/palso of this tree). Needs /usr/bin/time and sqlite3.
# It takes long (several minutes for both scales) and is not part of the tests.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
palso=${PALSO:-$here/../build/bin/palso}
# The limit of the whole year-end over its floor at a scale.
floor_limit() { if (($1 >= 1000)); then echo 20; else echo 40; fi; }
memoryLimit=500
growthLimit=1.2 # times the growth of the data

keep=0
if [[ ${1:-} == --keep ]]; then
    keep=1
    shift
fi
scales=("$@")
((${#scales[@]} > 0)) || scales=(100 1000)
[[ -x $palso ]] || { echo "year-end-scale: no palso at $palso (build the palso_exe target)" >&2; exit 2; }
for tool in /usr/bin/time sqlite3; do
    command -v "$tool" >/dev/null || { echo "year-end-scale: $tool is missing (tools/packages.txt)" >&2; exit 2; }
done

# The three large tables of the sample company, each with the key its grouped sum goes by. The server's own
# collation is unknown to plain SQLite, so the sums read the rows without the indexes and group as bytes.
floor_sums=(
    "SELECT STOK_KODU COLLATE BINARY, SUM(STHAR_GCMIK) FROM TBLSTHAR NOT INDEXED GROUP BY 1"
    "SELECT CARI_KOD COLLATE BINARY, SUM(BORC - ALACAK) FROM TBLCAHAR NOT INDEXED GROUP BY 1"
    "SELECT HES_KOD COLLATE BINARY, SUM(TUTAR) FROM TBLMUHFIS NOT INDEXED GROUP BY 1"
)

now() { echo "$EPOCHREALTIME"; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
# Succeeds when the condition on numbers (in awk) holds.
holds() { awk "BEGIN { exit !($1) }"; }

failed=()
declare -A whole
for scale in "${scales[@]}"; do
    data=$(mktemp -d "${TMPDIR:-/tmp}/year-end-scale-$scale.XXXXXX")
    ((keep)) || trap 'rm -rf "$data"' EXIT
    start=$(now)
    "$palso" --data "$data" init ornek --year 2026 --sample --scale "$scale" >"$data/init.log" 2>&1
    made=$(seconds "$start" "$(now)")
    database=$data/ORNEK.db

    # The floor: the file copied, then each grouped sum.
    floorStart=$(now)
    cp "$database" "$data/floor-copy.db"
    copied=$(now)
    for sum in "${floor_sums[@]}"; do
        sqlite3 "$database" "$sum" >/dev/null
    done
    summed=$(now)
    rm "$data/floor-copy.db"
    floor=$(seconds "$floorStart" "$summed")

    # The year-end, every palso call timed by the stand-in.
    times=$data/times
    : >"$times"
    start=$(now)
    status=0
    (cd "$data" && PALSO=$here/timed-palso.sh PALSO_REAL=$palso PALSO_TIMES=$times PALSO_DATA=$data \
        "$here/../examples/year-end.sh" ORNEK ORNEK2027 "$data/reports") >"$data/year-end.out" 2>&1 || status=$?
    whole[$scale]=$(seconds "$start" "$(now)")
    if ((status != 0)); then
        echo "year-end-scale: the year-end at scale $scale did not end well:" >&2
        grep '^year-end:' "$data/year-end.out" >&2 || tail -5 "$data/year-end.out" >&2
        failed+=("the year-end at scale $scale")
    fi

    printf '\nscale %s: %s movements of each kind, a database of %s MiB, made in %s s\n' "$scale" \
        "$((1000 * scale))" "$(($(stat -c %s "$database") / 1048576))" "$made"
    printf 'floor %s s: copying the file %s s, the three grouped sums %s s\n' "$floor" \
        "$(seconds "$floorStart" "$copied")" "$(seconds "$copied" "$summed")"
    # One line per program in the order of the year-end, then the menu checks and queries of the script.
    awk -v whole="${whole[$scale]}" -v floor="$floor" '
        { if (!($1 in runs)) order[++n] = $1
          runs[$1]++; time[$1] += $3; if ($4 > peak[$1]) peak[$1] = $4; if ($4 > top) top = $4 }
        END {
            printf "%-9s %5s %9s %9s %8s\n", "program", "runs", "time s", "peak MiB", "x floor"
            for (i = 1; i <= n; i++) {
                p = order[i]
                if (p ~ /^[0-9]+$/)
                    printf "%-9s %5d %9.2f %9.0f %8.1f\n", p, runs[p], time[p], peak[p] / 1024, time[p] / floor
            }
            for (i = 1; i <= n; i++) {
                p = order[i]
                if (p !~ /^[0-9]+$/)
                    printf "%-9s %5d %9.2f %9.0f %8.1f\n", p, runs[p], time[p], peak[p] / 1024, time[p] / floor
            }
            printf "%-9s %5s %9.2f %9.0f %8.1f\n", "whole", "", whole, top / 1024, whole / floor
        }' "$times"

    ratio=$(awk -v a="${whole[$scale]}" -v b="$floor" 'BEGIN { printf "%.1f", a / b }')
    peak=$(awk '$4 > top { top = $4 } END { printf "%.0f", top / 1024 }' "$times")
    floorLimit=$(floor_limit "$scale")
    printf 'whole / floor: %s (limit %s); peak: %s MiB (limit %s)\n' "$ratio" "$floorLimit" "$peak" "$memoryLimit"
    holds "$ratio <= $floorLimit" || failed+=("the year-end at scale $scale took $ratio times its floor")
    holds "$peak <= $memoryLimit" || failed+=("a program at scale $scale took $peak MiB")
    ((keep)) && echo "the data and the logs are in $data"
    ((keep)) || { rm -rf "$data"; trap - EXIT; }
done

if ((${#scales[@]} > 1)); then
    small=${scales[0]} large=${scales[-1]}
    growth=$(awk -v a="${whole[$large]}" -v b="${whole[$small]}" 'BEGIN { printf "%.1f", a / b }')
    limit=$(awk -v a="$large" -v b="$small" -v g="$growthLimit" 'BEGIN { printf "%.1f", g * a / b }')
    printf '\nscale %s / scale %s: %s times as long (limit %s)\n' "$large" "$small" "$growth" "$limit"
    holds "$growth <= $limit" || failed+=("scale $large took $growth times as long as scale $small")
fi

if ((${#failed[@]} > 0)); then
    printf 'year-end-scale: missed: %s\n' "${failed[@]}" >&2
    exit 1
fi
