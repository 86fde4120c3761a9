#!/usr/bin/env bash
# `palso run 15 --report`: the customer difference list waits for its worker and writes the list to the file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 --sample >/dev/null 2>&1
"$palso" --data "$data" init hedef --year 2025 >/dev/null 2>&1
"$palso" --data "$data" --company HEDEF sql >/dev/null <<'SQL'
INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('120-01', 'Alıcılar', 'M');
INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C1', 'Birinci Cari', '120-01');
INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) VALUES ('C1', 1000, 0, 0, 1);
INSERT INTO TBLMUHMAS (AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (1, '000000000000001', 'A', 0);
INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
    VALUES (1, '000000000000001', 1, '120-01', '2025-01-01', '1', 900, 0);
SQL

status=$(timeout 120 "$palso" --data "$data" --company ORNEK run 15 --set PalsoSirket=hedef \
    --report "$data/list.txt" >"$data/out" 2>"$data/err"; echo $?) || true
[[ $status == 0 ]] || fail "run 15: status $status: $(cat "$data/err")"
grep -qP '^C1\tBirinci Cari\t120-01\t' "$data/list.txt" || fail "run 15: no difference row: $(cat "$data/list.txt")"
grep -qP '\t100\t0\r?$' "$data/list.txt" || fail "run 15: no difference of 100: $(cat "$data/list.txt")"
