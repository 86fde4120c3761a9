#!/usr/bin/env bash
# One writer per target company: of two stock transfers started together into one target, one runs (and tells what
# it wrote) and the other ends at once with status 1, naming the run that holds the target; the target is then what
# a single run leaves. A run that is killed leaves no lock behind.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 --sample --scale 3 >/dev/null 2>&1
"$palso" --data "$data" --company ORNEK run 1 --set PzvSir=ORNEK2025 --set Yil=2024 --yes >/dev/null 2>&1 ||
    fail "the new-year copy failed"
target() {
    echo "SELECT COUNT(*), SUM(STHAR_GCMIK), SUM(STHAR_NF) FROM TBLSTHAR
          SELECT COUNT(*) FROM TBLSERITRA" | "$palso" --data "$data" --company ORNEK2025 sql --no-header
}
# The transfer as a process of its own (exec: the process killed is palso itself).
run23() { exec "$palso" --data "$data" --company ORNEK run 23 --set PalsoSirket=ORNEK2025 --yes; }

set +e
run23 >"$data/first" 2>&1 &
first=$!
run23 >"$data/second" 2>&1 &
second=$!
wait $first
first_status=$?
wait $second
second_status=$?
set -e
refusal='ORNEK2025 şirketine şu anda başka bir çalışma yazıyor: Stok Hareket Palsosu, kullanıcı'
if [[ $first_status == 0 ]]; then
    [[ $second_status == 1 ]] || fail "both runs ended with [$first_status, $second_status]: $(cat "$data/second")"
    refused=$data/second
else
    [[ $first_status == 1 && $second_status == 0 ]] ||
        fail "the runs ended with [$first_status, $second_status]: $(cat "$data/first")"
    refused=$data/first
fi
grep -qF "$refusal" "$refused" || fail "the refused run does not name the holder: $(cat "$refused")"
# The run that wrote ends with what it wrote, table by table, and its end.
ran=$data/first
[[ $refused == "$data/first" ]] && ran=$data/second
grep -A20 -F 'ORNEK2025 şirketine yazılanlar:' "$ran" | grep -qP '^TBLSTHAR: \d+ satır, önceden 0$' ||
    fail "the run does not tell what it wrote: $(cat "$ran")"
grep -qxF 'Aktarım hatasız tamamlandı.' "$ran" || fail "the run does not tell its end: $(cat "$ran")"
if grep -q 'Stok aktarımı bitti' "$refused"; then
    fail "the refused run carried stock: $(cat "$refused")"
fi
together=$(target)
# A single run again leaves the same target.
(run23) >"$data/single" 2>&1 || fail "a single run failed: $(cat "$data/single")"
[[ $(target) == "$together" ]] || fail "the target after two runs at once [$together] is not a single run's [$(target)]"

# A run killed while it holds the target leaves it free for the next.
run23 >"$data/killed" 2>&1 &
killed=$!
for _ in $(seq 1 500); do
    held=$(echo "SELECT COUNT(*) FROM PALSOKILIT WHERE SIRKET = 'ORNEK2025'" |
        "$palso" --data "$data" --company VORELK sql --no-header 2>/dev/null || true)
    [[ $held == 1 ]] && break
    kill -0 $killed 2>/dev/null || break
    sleep 0.01
done
kill -9 $killed 2>/dev/null || fail "the run to kill ended before it was killed"
wait $killed 2>/dev/null || true
(run23) >"$data/after" 2>&1 || fail "the run after a killed one: $(cat "$data/after")"
[[ $(target) == "$together" ]] || fail "the target after a killed run and a whole one differs: [$(target)]"
exit 0
