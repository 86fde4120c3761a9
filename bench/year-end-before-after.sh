#!/usr/bin/env bash
# The whole year-end of the sample company with two palso programs in one run, for what a change of the server
# costs: BEFORE (a palso built from the tree without the change) and AFTER (this tree's). Each makes its own
# sample company and closes its year with examples/year-end.sh, in turns, ROUNDS times; every palso call is timed
# by bench/timed-palso.sh. Prints each program's best time of both and their ratio, the making of the sample and
# the whole year-end likewise. Exits 1 when a year-end does not end well.
#
# Usage: bench/year-end-before-after.sh BEFORE [AFTER] [--scale K] [--rounds N]   (default: scale 100, 2 rounds)
# A BEFORE program needs its module library beside it in ../lib/libpalso.so, as a build folder has it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
before=${1:?usage: year-end-before-after.sh BEFORE [AFTER] [--scale K] [--rounds N]}
shift
after=$here/../build/bin/palso
if [[ ${1:-} != --* && -n ${1:-} ]]; then
    after=$1
    shift
fi
scale=100 rounds=2
while (($# > 0)); do
    case $1 in
    --scale) scale=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "year-end-before-after: unknown argument $1" >&2; exit 2 ;;
    esac
done
for program in "$before" "$after"; do
    [[ -x $program ]] || { echo "year-end-before-after: no palso at $program" >&2; exit 2; }
done
command -v /usr/bin/time >/dev/null || { echo "year-end-before-after: /usr/bin/time is missing" >&2; exit 2; }

now() { echo "$EPOCHREALTIME"; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

work=$(mktemp -d "${TMPDIR:-/tmp}/year-end-before-after.XXXXXX")
trap 'rm -rf "$work"' EXIT
[[ -n ${KEEP:-} ]] && trap - EXIT
status=0
for ((round = 1; round <= rounds; round++)); do
    for side in before after; do
        program=$before
        [[ $side == after ]] && program=$after
        data=$work/$side-$round
        mkdir -p "$data"
        start=$(now)
        "$program" --data "$data" init ornek --year 2026 --sample --scale "$scale" >"$data/init.log" 2>&1
        echo "init $(seconds "$start" "$(now)")" >>"$work/$side.sums"
        times=$data/times
        : >"$times"
        start=$(now)
        (cd "$data" && PALSO=$here/timed-palso.sh PALSO_REAL=$program PALSO_TIMES=$times PALSO_DATA=$data \
            "$here/../examples/year-end.sh" ORNEK ORNEK2027 "$data/reports") >"$data/year-end.out" 2>&1 || {
            echo "year-end-before-after: the year-end with $side ($program) did not end well:" >&2
            grep '^year-end:' "$data/year-end.out" >&2 || tail -5 "$data/year-end.out" >&2
            status=1
        }
        echo "whole $(seconds "$start" "$(now)")" >>"$work/$side.sums"
        # Each program's time in this round, its runs added.
        awk '{ time[$1] += $3 } END { for (p in time) printf "%s %.2f\n", p, time[p] }' "$times" >>"$work/$side.sums"
        rm -rf "$data"
    done
done

printf 'the year-end of the sample company at scale %s, best of %s rounds each\n' "$scale" "$rounds"
awk '
    FNR == 1 { side = FILENAME ~ /before\.sums$/ ? "b" : "a" }
    { key = $1; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
      if (side == "b") { if (!(key in b) || $2 < b[key]) b[key] = $2 }
      else { if (!(key in a) || $2 < a[key]) a[key] = $2 } }
    END {
        printf "%-9s %10s %10s %8s\n", "program", "before s", "after s", "after/before"
        for (i = 1; i <= n; i++) {
            k = order[i]
            if (k == "init" || k == "whole") continue
            printf "%-9s %10.2f %10.2f %8.2f\n", k, b[k], a[k], (b[k] > 0 ? a[k] / b[k] : 0)
        }
        for (k in seen) if (k == "init" || k == "whole")
            printf "%-9s %10.2f %10.2f %8.2f\n", k, b[k], a[k], (b[k] > 0 ? a[k] / b[k] : 0)
    }' "$work/before.sums" "$work/after.sums"
exit "$status"
