#!/usr/bin/env bash
# The whole year-end of examples/year-end.sh on a fresh sample company: every program carries rows, the plain SQL
# check of examples/year-end-check.sql finds the two years in agreement, the four difference lists are empty, and
# carrying everything again (all but the programs that run once) doubles nothing and loses nothing, while bringing
# a card added since, and says that this card's table is all that changed. A customer's opening changed by 100 then shows as that 100, posted once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"
examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)
export PALSO=$palso PALSO_DATA=$data

sql() { "$palso" --company ORNEK sql --no-header; }
check() { sed 's/NEWCO/ORNEK2027/g' "$examples/year-end-check.sql" | sql; }

# Runs the year-end script, which must end well.
year_end() {
    local status=0
    (cd "$data" && "$examples/year-end.sh" "${args[@]}" ORNEK ORNEK2027 "$data/reports") >"$data/year-end.out" 2>&1 ||
        status=$?
    ((status == 0)) || fail "$(cat "$data/year-end.out")"$'\n'"the year-end ended with status $status"
    grep -qi 'the new company is ORNEK2027' "$data/year-end.out" || fail "no word of the new company: $(cat "$data/year-end.out")"
}

# Row counts of what the transfers write in the new company, one table a line.
carried_tables=(TBLSTHAR TBLSERITRA TBLCAHAR TBLSIPATRA TBLTEKLIFTRA TBLBNKHESTRA TBLMCEK TBLMSEN TBLBCEK TBLBSEN
    TBLMUHFIS TBLDEKOMAS TBLDEKOTRA TBLBAGLANTI TBLISEMRI TBLMALIYET TBLSTSABIT TBLCASABIT)
counts() {
    local table
    for table in "${carried_tables[@]}"; do
        echo "$table $(echo "SELECT COUNT(*) FROM ORNEK2027..$table" | sql)"
    done
}

# Before the sample is made the data folder has no system database: the script says what to do first.
set +e
first=$("$examples/year-end.sh" ORNEK 2>&1)
status=$?
set -e
[[ $status == 1 && $first == "year-end: no company ORNEK in $data; make it first"* ]] ||
    fail "on an empty data folder (status $status): $first"

"$palso" init ornek --year 2026 --sample >/dev/null 2>&1

args=()
year_end
[[ -z $(check) ]] || fail "the years differ after the year-end:"$'\n'"$(check)"
# Every transfer carried rows: the new-year copy left each of these tables empty.
while read -r table count; do
    [[ $count -gt 0 ]] || fail "nothing carried into $table"
done < <(counts)
[[ -s $data/reports/23-1.log ]] || fail "no log of the stock transfer of branch 1 in the reports folder"
difference_lists_empty "$data"

# A card with quotes, %, #1, $1, Turkish letters and trailing blanks, added after the copy, and everything again.
sql <<'EOF' >/dev/null
INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, GRUP_KODU, OLCU_BR1, KDV_ORANI, ISLETME_KODU)
VALUES ('Çi''%#1$1ğ  ', 'Şık "çekiç" %#1 $1 ışığı  ', 'HRD', 'AD', 20, 0)
EOF
before=$(counts)
args=(--again)
year_end
grep -q '^--again: programs 1, 7, 9 and 10 run once and are left out' "$data/year-end.out" ||
    fail "the second run did not say which programs it left out: $(cat "$data/year-end.out")"
changes=$(sed -n '/^These tables of ORNEK2027 changed:/,/^The year/p' "$data/year-end.out" | sed '1d;$d')
[[ $changes =~ ^TBLSTSABIT\ [0-9]+\ -\>\ [0-9]+$ ]] || fail "the second run named other changes than the card: [$changes]"
[[ -z $(check) ]] || fail "the years differ after carrying again:"$'\n'"$(check)"
expected=$(awk '$1 == "TBLSTSABIT" { $2 += 1 } { print }' <<<"$before")
[[ $(counts) == "$expected" ]] || fail "carrying again changed the rows:"$'\n'"$(diff <(echo "$expected") <(counts))"
card=$(echo "SELECT '[' + STOK_KODU + '|' + STOK_ADI + ']' FROM ORNEK2027..TBLSTSABIT WHERE STOK_KODU = 'Çi''%#1\$1ğ'" | sql)
[[ $card == '[Çi'"'"'%#1$1ğ  |Şık "çekiç" %#1 $1 ışığı  ]' ]] || fail "the card added after the copy came as [$card]"
difference_lists_empty "$data"

# One customer's opening balance off by 100: the customer list shows that 100 on its account and nothing else.
echo "UPDATE ORNEK2027..TBLCAHAR SET BORC = BORC + 100 WHERE CARI_KOD = 'M000001' AND HAREKET_TURU = 'A'" | sql >/dev/null
difference_list "$data" 15 >/dev/null
# The rows between the heading and the totals: account and difference.
differs=$(awk -F'\t' 'NR > 1 && $3 != "" { print $3, $11 }' "$data/list.txt" | tr -d '\r')
[[ $differs == "120-01-001 100,00" ]] || fail "the customer list shows more than the 100:"$'\n'"$(cat "$data/list.txt")"
# Posted twice: one difference voucher, and the list then comes out empty.
post=(--set cbKayGec=1 --set YuvBorcHesKod=659-01-001 --set YuvAlacHesKod=679-01-001 --yes)
difference_list "$data" 15 "${post[@]}" >/dev/null
difference_list "$data" 15 "${post[@]}" >/dev/null
vouchers=$(echo "SELECT COUNT(*) FROM ORNEK2027..TBLMUHMAS WHERE FISTIP = 'M' AND MASACIK1 LIKE 'CAR%FARK%'" | sql)
[[ $vouchers == 1 ]] || fail "two runs with the voucher left $vouchers difference vouchers"
[[ -z $(difference_list "$data" 15) ]] || fail "the customer list is not empty after its voucher:"$'\n'"$(cat "$data/list.txt")"
exit 0
