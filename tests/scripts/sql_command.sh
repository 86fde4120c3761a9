#!/usr/bin/env bash
# `palso sql` over the embedded server: rows tab-separated, NULL, plain decimals and dates, a failed batch reported
# as "Msg <number>: <text>" with the next batch still run and the exit status 1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

set +e
out=$("$palso" --data "$data" sql 2>"$data/err" <<'SQL'
CREATE DATABASE DENEME
GO
USE DENEME
CREATE TABLE T (A INT, B DECIMAL(10,2), C DATETIME, D VARCHAR(10))
INSERT INTO T VALUES (1, 2.5, '20261231 10:30', N'Çağ'), (2, NULL, NULL, NULL)
go
SELECT * FROM YOK
GO
SELECT A, B, C, D FROM T ORDER BY A
SQL
)
status=$?
set -e
expected=$'A\tB\tC\tD\n1\t2.50\t2026-12-31 10:30:00\tÇağ\n2\tNULL\tNULL\tNULL'
[[ $out == "$expected" ]] || fail "rows: got [$out]"
[[ $status == 1 ]] || fail "exit status $status, not 1"
grep -q '^Msg 208: ' "$data/err" || fail "no Msg 208 in: $(cat "$data/err")"

# A failure that ends only its statement leaves the rest of the batch to run and print, as on SQL Server; a
# code page's text keeps the Turkish letters, a "?" for what code page 1254 lacks, found by LIKE, = and ORDER BY.
set +e
out=$("$palso" --data "$data" --company DENEME sql --no-header 2>"$data/err" <<'SQL'
CREATE TABLE K (ID INT PRIMARY KEY, AD VARCHAR(10))
INSERT INTO K VALUES (1, 'ŞEKER'), (2, 'SU'), (3, 'ÇAY'), (4, 'CAM'), (5, N'łİ')
GO
INSERT INTO K VALUES (1, 'again')
SELECT ID FROM K WHERE AD LIKE '%ş%' OR AD = 'çay' OR AD = '?İ' ORDER BY AD
SQL
)
status=$?
set -e
[[ $out == $'5\n3\n1' ]] || fail "after a failed statement: got [$out]"
[[ $status == 1 ]] || fail "a failed statement: exit status $status, not 1"
grep -q '^Msg 2627: ' "$data/err" || fail "no Msg 2627 in: $(cat "$data/err")"

# Without --company the command starts in no database; --no-header leaves out the names.
out=$(echo "SELECT 1 AS X" | "$palso" --data "$data" sql --no-header)
[[ $out == "1" ]] || fail "--no-header: got [$out]"
if echo "SELECT COUNT(*) FROM T" | "$palso" --data "$data" sql 2>/dev/null; then
    fail "a table of DENEME was found without --company"
fi
out=$(printf 'SELECT COUNT(*) FROM T\n' | "$palso" --data "$data" --company DENEME sql --no-header)
[[ $out == "2" ]] || fail "--company: got [$out]"

# With --server the login goes to a server over ODBC, not to the embedded databases; none listens here.
set +e
"$palso" --data "$data" --company DENEME --server 127.0.0.1,1 sql <<<"SELECT COUNT(*) FROM T" >"$data/out" 2>"$data/err"
status=$?
set -e
[[ $status == 1 && ! -s $data/out ]] || fail "--server: exit status $status, rows [$(cat "$data/out")]"
grep -q '^Msg ' "$data/err" || fail "--server: no Msg in: $(cat "$data/err")"

# An amount of twenty digits typed into a company's customer movements comes back digit for digit.
"$palso" --data "$data" init CARI --year 2026 >"$data/init.log" 2>&1 || fail "init: $(tail -3 "$data/init.log")"
out=$("$palso" --data "$data" --company CARI sql --no-header <<'SQL'
INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC) VALUES ('120-01', '20260105', 12345678901234567.89)
SELECT BORC, BORC * 2, SUM(BORC) FROM TBLCAHAR GROUP BY BORC
SQL
)
[[ $out == $'12345678901234567.89000000\t24691357802469135.7800000\t12345678901234567.89000000' ]] ||
    fail "a large amount: got [$out]"

# A NUL in the script is refused before anything runs, naming its line.
set +e
printf "SELECT 1\nGO\nSELECT 'a\0b'\n" | "$palso" --data "$data" --company CARI sql --no-header >"$data/out" 2>"$data/err"
status=$?
set -e
[[ $status == 1 && ! -s $data/out ]] || fail "a NUL: exit status $status, rows [$(cat "$data/out")]"
grep -q 'satırında bir NUL karakteri var' "$data/err" && grep -q ' 3\. satır' "$data/err" ||
    fail "a NUL: $(cat "$data/err")"
