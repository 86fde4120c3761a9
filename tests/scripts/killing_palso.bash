#!/usr/bin/env bash
# Stands in for palso in examples/year-end.sh: a run of one of the programs in KILL_PROGRAMS is started and killed
# (SIGKILL) KILL_TRIES times, each time at a random moment of its work, and then run to its end. The moment is
# after a progress line picked at random from the undisturbed run's log (in KILL_CALM_REPORTS, named as the year-end
# names it), and a random pause of up to 30 ms. The random numbers follow from KILL_SEED, the program and the branch,
# so the same seed kills at the same places. Each kill is told in KILL_LOG. Every other run goes to palso as it is.
# KILL_SETTINGS adds settings to the runs of a program, killed or not: "23:cbSabitKayit=1 2:cbSabitKayit=1".
# KILL_AFTER makes the first kill of one program's run come right after the first progress line of the undisturbed
# run that holds a text: "23:serileri hazırlanıyor" kills the stock transfer in its serial pass.
#
# Environment: KILL_PALSO (the palso program), KILL_PROGRAMS (as "23 2 13 7"), KILL_TRIES, KILL_SEED,
# KILL_CALM_REPORTS, KILL_LOG, KILL_SETTINGS, KILL_AFTER.
set -uo pipefail
program='' branch=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case ${args[i]} in
    --branch) branch=${args[i + 1]} ;;
    run)
        program=${args[i + 1]}
        break
        ;;
    esac
done
for setting in ${KILL_SETTINGS:-}; do
    [[ ${setting%%:*} == "$program" ]] && set -- "$@" --set "${setting#*:}"
done
if [[ -z $program || $KILL_TRIES == 0 || " $KILL_PROGRAMS " != *" $program "* ||
    ! -s $KILL_CALM_REPORTS/$program-$branch.log ]]; then
    exec "$KILL_PALSO" "$@"
fi

mapfile -t calm <"$KILL_CALM_REPORTS/$program-$branch.log"
RANDOM=$((KILL_SEED * 100 + program * 10 + branch))
partial=$(mktemp)
after=''
[[ ${KILL_AFTER:-} == "$program:"* ]] && after=${KILL_AFTER#*:}
for ((try = 1; try <= KILL_TRIES; try++)); do
    line=$((RANDOM % ${#calm[@]} + 1))
    pause=$((RANDOM % 30))
    if ((try == 1)) && [[ -n $after ]]; then
        for ((at = 0; at < ${#calm[@]}; at++)); do
            [[ ${calm[at]} == *"$after"* ]] && line=$((at + 1)) pause=0 && break
        done
    fi
    : >"$partial"
    "$KILL_PALSO" "$@" >"$partial" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        mapfile -t seen <"$partial"
        ((${#seen[@]} >= line)) && break
        sleep 0.002
    done
    sleep "$(printf '0.%03d' "$pause")"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=$?
    mapfile -t seen <"$partial"
    if ((status == 128 + 9)); then
        outcome="killed after: ${seen[${#seen[@]} - 1]:-(nothing)}"
    else
        outcome="it ended first"
    fi
    echo "program $program, branch $branch, try $try: line $line + $pause ms, $outcome" >>"$KILL_LOG"
done
rm -f "$partial"
exec "$KILL_PALSO" "$@"
