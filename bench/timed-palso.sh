#!/usr/bin/env bash
# Stands in for palso under bench/year-end-scale.sh: runs the real program (PALSO_REAL) with the same arguments,
# input and exit status, and appends one line per call to PALSO_TIMES: what it ran (the program's number for
# `run`, else the command's name), the branch, the wall time in seconds and the peak resident memory in KiB. A run
# of several programs gives one line per program, with the time palso tells for it and the call's peak memory.
# The stock transfer (program 23) is run costing by FIFO on both of its tabs.
set -euo pipefail
: "${PALSO_REAL:?the palso program}" "${PALSO_TIMES:?the file of times}"

fifo=0 # the first costing method of program 23's MalTur lists
args=("$@")
what='' branch=0
# The login options take a value; the first word that is neither one of them nor its value is the command.
for ((i = 0; i < ${#args[@]}; i++)); do
    case ${args[i]} in
    --branch)
        branch=${args[i + 1]}
        ((i += 1))
        ;;
    --data | --company | --unit | --user | --language | --server | --db-type | --db-user | --open) ((i += 1)) ;;
    -*) ;;
    run)
        what=${args[i + 1]}
        break
        ;;
    *)
        what=${args[i]}
        break
        ;;
    esac
done
if [[ $what == 23 ]]; then
    args+=(--set "MalTur_Serisiz=$fifo" --set "MalTur_Serili=$fifo")
fi

measure=$(mktemp)
messages=$(mktemp)
trap 'rm -f "$measure" "$messages"' EXIT
status=0
/usr/bin/time -q -f '%e %M' -o "$measure" "$PALSO_REAL" "${args[@]}" 2>"$messages" || status=$?
cat "$messages" >&2
read -r seconds peak < <(tail -1 "$measure")
ends=$(sed -n 's/^palso: program \([0-9]*\) ended with status [0-9]* in \([0-9.]*\) s$/\1 \2/p' "$messages")
if [[ -n $ends ]]; then
    told=0
    while read -r program took; do
        echo "$program $branch $took $peak" >>"$PALSO_TIMES"
        told=$(awk -v a="$told" -v b="$took" 'BEGIN { print a + b }')
    done <<<"$ends"
    # What the programs did not take: starting, logging in and loading the module once.
    echo "start $branch $(awk -v a="$seconds" -v b="$told" 'BEGIN { printf "%.2f", (a > b ? a - b : 0) }') $peak" \
        >>"$PALSO_TIMES"
else
    echo "${what:-palso} $branch $seconds $peak" >>"$PALSO_TIMES"
fi
exit "$status"
