#!/usr/bin/env bash
# Stands in for palso under bench/year-end-scale.sh: runs the real program (PALSO_REAL) with the same arguments,
# input and exit status, and appends one line per call to PALSO_TIMES: what it ran (the program's number for
# `run`, else the command's name), the branch, the wall time in seconds and the peak resident memory in KiB.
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
trap 'rm -f "$measure"' EXIT
status=0
/usr/bin/time -q -f '%e %M' -o "$measure" "$PALSO_REAL" "${args[@]}" || status=$?
echo "${what:-palso} $branch $(tail -1 "$measure")" >>"$PALSO_TIMES"
exit "$status"
