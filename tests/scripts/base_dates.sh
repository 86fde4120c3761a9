#!/usr/bin/env bash
# The dates of a run as `palso run --set` types them: what is no whole date of the company's year before the
# transfer date is refused with its reason before anything is asked or written; the closing voucher and the
# new-year copy take their dates and year from the company's year.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 --sample >/dev/null 2>&1
"$palso" --data "$data" init hedef --year 2025 >/dev/null 2>&1
question='HEDEF şirketine (2025 yılı) aktarım başlatılsın mı?'
outside='şirketin yılının dışında: 01.01.2024 ile 31.12.2024 arasında bir tarih girin.'
# base date | transfer date | exit status | what standard error says
while IFS='|' read -r base transfer status said; do
    got=$(status_of --company ORNEK run 23 --set PalsoSirket=hedef --set "PzvTar_Serisiz=$transfer" \
        --set "PzvBazTar_Serisiz=$base")
    [[ $got == "$status" ]] || fail "base date [$base]: status $got, not $status: $(cat "$data/err")"
    grep -qF "$said" "$data/err" || fail "base date [$base]: no [$said] in: $(cat "$data/err")"
    if [[ $said != "$question" ]] && grep -qF "$question" "$data/err"; then
        fail "base date [$base] was refused only after the question: $(cat "$data/err")"
    fi
done <<EOF_CASES
abc|01.01.2025|1|Tarih boş bırakılamaz
|01.01.2025|1|Tarih boş bırakılamaz
0|01.01.2025|1|Geçersiz tarih
31.12.99999|01.01.2025|2|PzvBazTar_Serisiz en çok 10 karakter alır, 31.12.99999 değil
31.12.2024|01.01.2025|1|$question
01.01.2025|01.01.2025|1|Palso baz tarihi 01.01.2025, $outside
20.12.2024|15.12.2024|1|Palso baz tarihi (20.12.2024), Palso tarihinden (15.12.2024) önce olmalıdır.
31.12.2024|01.01.2026|1|Palso tarihi 01.01.2026, yeni şirketin yılının dışında: 01.01.2025 ile 31.12.2025 arasında bir tarih girin.
31.12.2024|31.12.2025|1|$question
EOF_CASES
# Nothing was carried.
rows=$(echo "SELECT COUNT(*) FROM TBLSTHAR" | "$palso" --data "$data" --company HEDEF sql --no-header)
[[ $rows == 0 ]] || fail "refused runs wrote $rows stock movements"

# The year closed is the company's own: another is refused with both years named.
[[ $(status_of --company ORNEK run 1 --set PzvSir=ORNEK2025 --set Yil=2025 --yes) == 1 ]] || fail "Yil=2025 ran"
grep -qF 'Kapanan yıl 2025 olamaz: ORNEK şirketi 2024 yılının şirketidir.' "$data/err" ||
    fail "Yil=2025: $(cat "$data/err")"
# The closing voucher proposes the last day of the company's year and refuses a date outside it; a date inside it
# is written, also in a month whose numbers the sample's own vouchers hold.
[[ $(status_of --company ORNEK run 6 --set KapTar=15.01.2024 --yes) == 0 ]] || fail "run 6 on 15.01.2024: $(cat "$data/err")"
lines=$(echo "SELECT COUNT(*) FROM TBLMUHFIS F JOIN TBLMUHMAS M ON M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
    WHERE M.FISTIP = 'K' AND F.AY_KODU = 1" | "$palso" --data "$data" --company ORNEK sql --no-header)
((lines > 0)) || fail "run 6 on 15.01.2024 wrote no lines"
echo "DELETE FROM TBLMUHFIS WHERE AY_KODU = 1 AND FISNO IN (SELECT MAS_FISNO FROM TBLMUHMAS WHERE FISTIP = 'K')
DELETE FROM TBLMUHMAS WHERE FISTIP = 'K'" | "$palso" --data "$data" --company ORNEK sql >/dev/null
[[ $(status_of --company ORNEK run 6 --set KapTar=01.01.2025 --yes) == 1 ]] || fail "run 6 on 01.01.2025 ran"
grep -qF 'Kapanış tarihi 01.01.2025, şirketin yılının dışında' "$data/err" || fail "run 6: $(cat "$data/err")"
[[ $(status_of --company ORNEK run 6 --yes) == 0 ]] || fail "run 6: $(cat "$data/err")"
dates=$(echo "SELECT DISTINCT CONVERT(VARCHAR(10), TARIH, 120) FROM TBLMUHFIS F JOIN TBLMUHMAS M ON M.AY_KODU = F.AY_KODU
              AND M.MAS_FISNO = F.FISNO WHERE M.FISTIP = 'K'" | "$palso" --data "$data" --company ORNEK sql --no-header)
[[ $dates == 2024-12-31 ]] || fail "the closing voucher is dated [$dates]"
exit 0

