#!/usr/bin/env bash
# The year end from the command line: the new-year copy, the closing voucher and the opening voucher with nothing
# but the new company, the year and the closing month; each account opens the new year with its old balance.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init OLD --year 2026 >/dev/null 2>&1
"$palso" --data "$data" --company OLD sql >/dev/null <<'SQL'
INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('100-01', 'Kasa', 'M'), ('120-01', 'Alıcılar', 'M'),
    ('600-01', 'Satışlar', 'M')
INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
    (3, '000000000000001', 1, '120-01', '2026-03-10', '1', 1180.55, 0),
    (3, '000000000000001', 2, '600-01', '2026-03-10', '2', 1180.55, 0),
    (5, '000000000000001', 1, '100-01', '2026-05-02', '1', 500.10, 0),
    (5, '000000000000001', 2, '120-01', '2026-05-02', '2', 500.10, 0)
GO
SQL
balances="SELECT HES_KOD, SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) FROM TBLMUHFIS GROUP BY HES_KOD
          HAVING SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) <> 0 ORDER BY 1"
before=$(echo "$balances" | "$palso" --data "$data" --company OLD sql --no-header)
[[ -n $before ]] || fail "no balances to carry"

[[ $(status_of --company OLD run 1 --set PzvSir=NEW --set Yil=2026 --yes) == 0 ]] || fail "run 1: $(cat "$data/err")"
[[ $(status_of --company OLD run 6 --yes) == 0 ]] || fail "run 6: $(cat "$data/err")"
closed=$(echo "$balances" | "$palso" --data "$data" --company OLD sql --no-header)
[[ -z $closed ]] || fail "balances left after closing: $closed"
[[ $(status_of --company OLD run 7 --set KapAy=12 --yes) == 0 ]] || fail "run 7: $(cat "$data/err")"

after=$(echo "$balances" | "$palso" --data "$data" --company NEW sql --no-header)
[[ $after == "$before" ]] || fail "opening balances [$after], expected [$before]"
year=$(echo "SELECT SIRKETYILI FROM SIRKETLER30 WHERE SIRKET = 'NEW'" |
    "$palso" --data "$data" --company VORELK sql --no-header)
[[ $year == 2027 ]] || fail "NEW has year [$year]"
# The same opening number again is refused.
[[ $(status_of --company OLD run 7 --set KapAy=12 --yes) == 1 ]] || fail "second run 7: not 1"
exit 0
