#!/usr/bin/env bash
# `palso run 15 --report`: the customer difference list waits for its worker and writes the list to the file, its
# amounts as the window shows them: the user's two decimals, Turkish separators.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 --sample >/dev/null 2>&1
"$palso" --data "$data" init hedef --year 2025 >/dev/null 2>&1
"$palso" --data "$data" --company HEDEF sql >/dev/null <<'SQL'
INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('120-01', 'Alıcılar', 'M');
INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C1', 'Birinci Cari', '120-01');
INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) VALUES ('C1', 1234.5, 0, 0, 1);
INSERT INTO TBLMUHMAS (AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (1, '000000000000001', 'A', 0);
INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
    VALUES (1, '000000000000001', 1, '120-01', '2025-01-01', '1', 1134.5, 0);
SQL

status=$(timeout 120 "$palso" --data "$data" --company ORNEK run 15 --set PalsoSirket=hedef \
    --report "$data/list.txt" >"$data/out" 2>"$data/err"; echo $?) || true
[[ $status == 0 ]] || fail "run 15: status $status: $(cat "$data/err")"
grep -qP '^C1\tBirinci Cari\t120-01\t' "$data/list.txt" || fail "run 15: no difference row: $(cat "$data/list.txt")"
grep -qP '^C1\t.*\t1\.234,50\t0,00\t1\.234,50\t1\.134,50\t0,00\t1\.134,50\t100,00\t0\r?$' "$data/list.txt" ||
    fail "run 15: the amounts are not as shown: $(cat "$data/list.txt")"

# This book writes no PDF: the run says so in the book's own words and ends with status 1, writing nothing.
status=$(timeout 120 "$palso" --data "$data" --company ORNEK run 15 --set PalsoSirket=hedef \
    --report "$data/list.pdf" >"$data/out" 2>"$data/err"; echo $?) || true
[[ $status == 1 ]] || fail "run 15 to a PDF: status $status: $(cat "$data/err")"
grep -q 'cannot save .*list.pdf: PDF dosyası bu rapor kitabıyla yazılamaz' "$data/err" ||
    fail "run 15 to a PDF: $(cat "$data/err")"
[[ ! -e $data/list.pdf ]] || fail "run 15 to a PDF wrote a file"
