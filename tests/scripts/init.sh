#!/usr/bin/env bash
# `palso init`: a new company ready to use, never one made over an existing company, plain names only, and
# `--scale` only with `--sample`.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

[[ $(status_of init firma --year 2024) == 0 ]] || fail "init: $(cat "$data/err")"
# The administrator's name is kept scrambled, as the user table keeps every name.
out=$(printf 'SELECT SUBE_KODU, MERKEZMI FROM TBLSUBELER\nSELECT KULLANICI_NO, GRUPKODU, LEN(KULLANICI_ISIM) FROM TBLKULLANP WHERE KULLANICI_ISIM <> %s\n' "'ADMIN'" |
    "$palso" --data "$data" --company FIRMA sql --no-header)
[[ $out == $'0\tE\n1\t-999\t5' ]] || fail "new company: got [$out]"
out=$(echo "SELECT SIRKETYILI, VERSIYON FROM SIRKETLER30 WHERE SIRKET = 'FIRMA'" |
    "$palso" --data "$data" --company VORELK sql --no-header)
[[ $out == $'2024\t9.0.25' ]] || fail "company table: got [$out]"

# A second init of the same company is refused and leaves what the company holds.
echo "INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 0, 'SUBE')" |
    "$palso" --data "$data" --company FIRMA sql >/dev/null
[[ $(status_of init FIRMA --year 2025) == 1 ]] || fail "second init: exit status not 1"
[[ $(wc -l <"$data/err") == 1 ]] || fail "second init: not one line: $(cat "$data/err")"
out=$(echo "SELECT COUNT(*) FROM TBLSUBELER" | "$palso" --data "$data" --company FIRMA sql --no-header)
[[ $out == 2 ]] || fail "second init changed the company: $out branches"

# A name that cannot be a database is refused before anything is made.
[[ $(status_of init "X;DROP" --year 2024) == 1 ]] || fail "bad name: exit status not 1"
out=$(echo "SELECT COUNT(*) FROM SIRKETLER30" | "$palso" --data "$data" --company VORELK sql --no-header)
[[ $out == 1 ]] || fail "bad name: $out companies"
# One rule for a company name, with its reason: Turkish letters and too long a name are refused, letter case
# does not count, and a name init takes, the new-year copy takes too.
[[ $(status_of init ŞİRKET --year 2024) == 1 ]] || fail "Turkish name: exit status not 1"
grep -qF 'yalnız A-Z harfleri ve rakamlar olabilir' "$data/err" || fail "Turkish name: $(cat "$data/err")"
[[ $(status_of init ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE --year 2024) == 1 ]] || fail "31 characters: exit status not 1"
grep -qF 'en çok 30 karakter olabilir; ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE 31 karakter' "$data/err" ||
    fail "31 characters: $(cat "$data/err")"
[[ $(status_of init demo2027 --year 2025) == 0 ]] || fail "demo2027: $(cat "$data/err")"
[[ $(status_of --company FIRMA run 1 --set PzvSir=demo2028 --set Yil=2024) == 1 ]] || fail "run 1: not 1"
grep -qF 'DEMO2028, 2025 yılı için oluşturulacak' "$data/err" || fail "run 1 did not take demo2028: $(cat "$data/err")"

# Wrong usage.
[[ $(status_of init OTHER --year 2024 --scale 2) == 2 ]] || fail "--scale without --sample: status not 2"
[[ $(status_of init OTHER) == 2 ]] || fail "init without --year: status not 2"
