#!/usr/bin/env bash
# A disk that fills during a transfer: a file-size limit (ulimit -f) makes the data folder's writes fail past a
# point, as a full disk does. Under each limit a run of the stock (23), customer (2), bank (13) and opening-voucher
# (7) programs ends with status 1 and says that the disk failed, or with status 0 when all it wrote fitted; it never
# crashes. With room again each run ends well and the years agree, with nothing doubled or lost.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"
examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)

"$palso" --data "$data" init ornek --year 2026 --sample >/dev/null 2>&1
[[ $(status_of --company ORNEK run 1 --set PzvSir=ORNEK2027 --set Yil=2026 --yes) == 0 ]] ||
    fail "the new-year copy did not end well: $(cat "$data/err")"

# Runs palso with its files limited to the given size in KiB and gives its exit status; its standard error goes
# to $data/err through a pipe, which the limit does not reach.
limited() {
    local limit=$1
    shift
    set +e
    bash -c 'ulimit -f "$1" && shift && exec "$@"' limit "$limit" "$palso" --data "$data" "$@" 2>&1 >/dev/null |
        cat >"$data/err"
    local status=${PIPESTATUS[0]}
    set -e
    echo "$status"
}

# A login whose first write does not fit says so, naming the folder, rather than that the company is unknown.
status=$(limited 8 --company ORNEK list)
[[ $status == 1 ]] || fail "a login on a full disk ended with status $status"
grep -q "$data veri klasörünün diski dolu" "$data/err" || fail "a login on a full disk said: $(cat "$data/err")"

voucher_taken='açılış fiş numarası palso şirketinde kullanılmış'
# What the programs tell as their work begins: the removal of an earlier run, the opening voucher's header.
work_begun='Önceki aktarımın kayıtları siliniyor|Açılış fişi oluşturuluyor'

# Each row: branch, program and its settings, as examples/year-end.sh runs it.
runs=(
    "0 23 --set PalsoSirket=ORNEK2027"
    "1 23 --set PalsoSirket=ORNEK2027"
    "0 2 --set PalsoSirket=ORNEK2027"
    "0 13 --set PalsoSirket=ORNEK2027"
    "0 6 --set PalsoSirket=ORNEK2027"
    "0 7 --set PalsoSirket=ORNEK2027 --set KapAy=12"
)
for line in "${runs[@]}"; do
    read -r branch program settings <<<"$line"
    read -ra settings <<<"$settings"
    what="program $program in branch $branch"
    stopped=0
    if [[ $program != 6 ]]; then
        for limit in 32 64 128 512 2048; do
            status=$(limited "$limit" --company ORNEK --branch "$branch" run "$program" "${settings[@]}" --yes)
            # What it wrote fitted; for an opening voucher, also one that fitted while the end of its run did not.
            [[ $status == 0 ]] || grep -q "$voucher_taken" "$data/err" && break
            case $status in
            1)
                grep -qi 'disk' "$data/err" || fail "$what under $limit KiB failed without a word of the disk: $(cat "$data/err")"
                grep -qE "$work_begun" "$data/err" && stopped=1
                ;;
            *) fail "$what under $limit KiB ended with status $status: $(tail -5 "$data/err")" ;;
            esac
        done
        ((stopped)) || fail "the disk never filled during $what"
    fi
    status=$(status_of --company ORNEK --branch "$branch" run "$program" "${settings[@]}" --yes)
    # An opening voucher that fitted under a limit is there already, and a second one is refused.
    if [[ $program == 7 && $status == 1 ]] && grep -q "$voucher_taken" "$data/err"; then
        continue
    fi
    [[ $status == 0 ]] || fail "$what did not end well with room again: $(tail -5 "$data/err")"
done

# The kinds of the plain SQL check that these programs carry: nothing differs between the years.
differences=$(sed 's/NEWCO/ORNEK2027/g' "$examples/year-end-check.sql" |
    "$palso" --data "$data" --company ORNEK sql --no-header | grep -E '^(stock|customer|bank|ledger|closed)\b' || true)
[[ -z $differences ]] || fail "the years differ after the full disk:"$'\n'"$differences"
exit 0
