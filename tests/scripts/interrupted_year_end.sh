#!/usr/bin/env bash
# The year-end of examples/year-end.sh, once undisturbed and once on a copy of the same fresh sample with palso
# killed at random moments of the stock (23, the first time in its serial pass), customer (2), bank (13) and
# opening-voucher (7) programs, each run
# again after its kills: the second new company has the same balances, open records and kept totals as the first,
# the plain SQL check finds its years in agreement, the four difference lists of both are empty, and its triggers
# work.
# The seed is printed; PALSO_SEED=N kills at the same places again, PALSO_KILLS=N kills each run N times.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$here/../../examples" && pwd)
seed=${PALSO_SEED:-$((RANDOM * 32768 + RANDOM))}
echo "interrupted year-end: seed $seed (PALSO_SEED=$seed replays it)"

calm=$data/calm
killed=$data/killed
mkdir -p "$calm"
"$palso" --data "$calm" init ornek --year 2026 --sample >/dev/null 2>&1
cp -a "$calm" "$killed"

# Runs the year-end script in a data folder with the given palso; the runs that did not end well are printed.
year_end() {
    local folder=$1 program=$2
    set +e
    (cd "$folder" && PALSO=$program PALSO_DATA=$folder "$examples/year-end.sh" ORNEK ORNEK2027 "$folder/reports") \
        >"$folder/year-end.out" 2>&1
    set -e
    grep -qi 'the new company is ORNEK2027' "$folder/year-end.out" ||
        fail "no word of the new company: $(cat "$folder/year-end.out")"
    sed -n 's/^year-end: program \(.*\) did not end well.*/\1/p' "$folder/year-end.out"
}

sql_in() { "$palso" --data "$1" --company "$2" sql --no-header; }
check() { sed 's/NEWCO/ORNEK2027/g' "$examples/year-end-check.sql" | sql_in "$1" ORNEK; }

# What the new company holds, without what naturally differs from run to run (keys, dates of the run): the
# movements, balances and kept totals of the programs that are killed, and the row count of every carried table.
carried_tables=(TBLSTHAR TBLSERITRA TBLDEPHAR TBLSSATIRAC TBLKALEMDETAY TBLCAHAR TBLSIPATRA TBLTEKLIFTRA
    TBLBNKHESTRA TBLBNKLOGTRA TBLBNKODEPLAN TBLBNKMSRF TBLBNKISKONTOKREDI TBLMCEK TBLMSEN TBLBCEK TBLBSEN TBLMUHMAS
    TBLMUHFIS TBLMUHFISEK TBLDEKOMAS TBLDEKOTRA TBLBAGLANTI TBLISEMRI TBLMALIYET TBLSTSABIT TBLCASABIT TBLBNKHESSABIT
    TBLMUPLAN)
fingerprint() {
    local table
    for table in "${carried_tables[@]}"; do
        echo "SELECT '$table', COUNT(*) FROM $table"
        echo GO
    done | sql_in "$1" ORNEK2027
    sql_in "$1" ORNEK2027 <<'EOF'
SELECT 'stock', SUBE_KODU, STOK_KODU, DEPO_KODU, STHAR_GCKOD, COUNT(*), ROUND(SUM(STHAR_GCMIK), 4),
       ROUND(SUM(STHAR_GCMIK * STHAR_NF), 2)
FROM TBLSTHAR GROUP BY SUBE_KODU, STOK_KODU, DEPO_KODU, STHAR_GCKOD ORDER BY SUBE_KODU, STOK_KODU, DEPO_KODU, STHAR_GCKOD
GO
SELECT 'stock total', SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU, ROUND(TOP_GIRIS_MIK, 4), ROUND(TOP_CIKIS_MIK, 4),
       ROUND(TOP_GIRIS_TUT, 2), ROUND(TOP_CIKIS_TUT, 2)
FROM TBLSTOKPH ORDER BY SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU
GO
SELECT 'serial', SUBE_KODU, STOK_KODU, SERI_NO, GCKOD, COUNT(*), ROUND(SUM(MIKTAR), 4)
FROM TBLSERITRA GROUP BY SUBE_KODU, STOK_KODU, SERI_NO, GCKOD ORDER BY SUBE_KODU, STOK_KODU, SERI_NO, GCKOD
GO
SELECT 'customer', CARI_KOD, SUBE_KODU, COUNT(*), ROUND(SUM(BORC), 2), ROUND(SUM(ALACAK), 2), ROUND(SUM(DOVIZ_TUTAR), 2)
FROM TBLCAHAR GROUP BY CARI_KOD, SUBE_KODU ORDER BY CARI_KOD, SUBE_KODU
GO
SELECT 'customer total', CARI_KOD, ROUND(CM_BORCT, 2), ROUND(CM_ALACT, 2) FROM TBLCASABIT ORDER BY CARI_KOD
GO
SELECT 'bank', VRNHESKODU, BA, COUNT(*), ROUND(SUM(TUTAR), 2), ROUND(SUM(DOVIZTUTAR), 2)
FROM TBLBNKHESTRA GROUP BY VRNHESKODU, BA ORDER BY VRNHESKODU, BA
GO
SELECT 'bank log', VRNHESKODU, REFERANSNO, ENTEGREFKEY, BA, ROUND(TUTAR, 2) FROM TBLBNKLOGTRA
ORDER BY VRNHESKODU, REFERANSNO, ENTEGREFKEY, BA, TUTAR
GO
SELECT 'bank link', CARI_KOD, ENT_REF_KEY, ROUND(BORC, 2), ROUND(ALACAK, 2) FROM TBLCAHAR WHERE ENT_REF_KEY IS NOT NULL
ORDER BY CARI_KOD, ENT_REF_KEY, BORC, ALACAK
GO
SELECT 'bank total', VRNHESKODU, ROUND(HESBORCTOP, 2), ROUND(HESALACTOP, 2), ROUND(HESBORCTOPDOV, 2),
       ROUND(HESALACTOPDOV, 2)
FROM TBLBNKHESSABIT ORDER BY VRNHESKODU
GO
SELECT 'ledger', SUBE_KODU, AY_KODU, FISNO, HES_KOD, BA, COUNT(*), ROUND(SUM(TUTAR), 2)
FROM TBLMUHFIS GROUP BY SUBE_KODU, AY_KODU, FISNO, HES_KOD, BA ORDER BY SUBE_KODU, AY_KODU, FISNO, HES_KOD, BA
GO
SELECT 'ledger total', HESAP_KODU, SUBE_KODU,
       ROUND(BOAY_TUT1 + BOAY_TUT2 + BOAY_TUT3 + BOAY_TUT4 + BOAY_TUT5 + BOAY_TUT6 + BOAY_TUT7 + BOAY_TUT8
             + BOAY_TUT9 + BOAY_TUT10 + BOAY_TUT11 + BOAY_TUT12, 2),
       ROUND(ALAY_TUT1 + ALAY_TUT2 + ALAY_TUT3 + ALAY_TUT4 + ALAY_TUT5 + ALAY_TUT6 + ALAY_TUT7 + ALAY_TUT8
             + ALAY_TUT9 + ALAY_TUT10 + ALAY_TUT11 + ALAY_TUT12, 2)
FROM TBLMUPLANSUBE ORDER BY HESAP_KODU, SUBE_KODU
GO
EOF
}

# What the triggers of the new company do to a card and a movement entered by hand: the recording user of a stock
# and a customer card, and the customer's kept totals.
trigger_probe() {
    sql_in "$1" ORNEK2027 <<'EOF'
INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1, ISLETME_KODU) VALUES ('PROBE', 'PROBE', 'AD', 0)
INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('PROBE', 'PROBE')
INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) VALUES ('PROBE', '2027-01-02', 5, 2)
GO
SELECT 'stock card', '[' + ISNULL(KAYITYAPANKUL, 'none') + ']' FROM TBLSTSABIT WHERE STOK_KODU = 'PROBE'
SELECT 'customer card', '[' + ISNULL(KAYITYAPANKUL, 'none') + ']', CM_BORCT, CM_ALACT FROM TBLCASABIT WHERE CARI_KOD = 'PROBE'
GO
EOF
}

# Both year-ends copy the cards in the stock and customer transfers, whose triggers are switched off meanwhile.
export KILL_PALSO=$palso KILL_PROGRAMS="23 2 13 7" KILL_SEED=$seed KILL_CALM_REPORTS=$calm/reports
export KILL_SETTINGS="23:cbSabitKayit=1 2:cbSabitKayit=1" KILL_AFTER="23:serileri hazırlanıyor"
calm_failed=$(KILL_TRIES=0 year_end "$calm" "$here/killing_palso.bash")
[[ -z $calm_failed ]] || fail "the undisturbed year-end did not end well: $calm_failed"$'\n'"$(cat "$calm/year-end.out")"

killed_failed=$(KILL_TRIES=${PALSO_KILLS:-3} KILL_LOG=$killed/kills.log year_end "$killed" "$here/killing_palso.bash")
# An opening voucher that a killed run had already written is refused when it is run again; nothing else may fail.
while IFS= read -r run; do
    [[ -z $run ]] && continue
    branch=${run##* }
    [[ $run == "7 ("*") in branch $branch" ]] && grep -q 'açılış fiş numarası palso şirketinde kullanılmış' \
        "$killed/reports/7-$branch.log" && continue
    fail "after the kills, run $run did not end well:"$'\n'"$(cat "$killed/kills.log")"$'\n'"$(cat "$killed/year-end.out")"
done <<<"$killed_failed"
grep -q killed "$killed/kills.log" || fail "no run was killed:"$'\n'"$(cat "$killed/kills.log")"

[[ -z $(check "$killed") ]] || fail "the years differ after the kills:"$'\n'"$(check "$killed")"$'\n'"$(cat "$killed/kills.log")"
if [[ $(fingerprint "$calm") != "$(fingerprint "$killed")" ]]; then
    fail "the new company differs after the kills:"$'\n'"$(diff <(fingerprint "$calm") <(fingerprint "$killed"))"$'\n'"$(cat "$killed/kills.log")"
fi
difference_lists_empty "$calm"
difference_lists_empty "$killed"
calm_probe=$(trigger_probe "$calm")
grep -q none <<<"$calm_probe" && fail "a trigger of the undisturbed new company did nothing: $calm_probe"
killed_probe=$(trigger_probe "$killed")
[[ $killed_probe == "$calm_probe" ]] ||
    fail "the triggers differ after the kills: $killed_probe against $calm_probe"$'\n'"$(cat "$killed/kills.log")"
cat "$killed/kills.log"
exit 0
