#!/usr/bin/env bash
# `palso script` over the sample company with Turkish settings: the language as customers' scripts use it, the
# script's error as FILE:LINE:COLUMN, the --set globals, the file's encodings, message boxes and wrong usage.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 --sample >/dev/null 2>&1

# Runs the script text $1 and compares standard output with $2 and the exit status with $3; with $4, standard
# error must hold that text.
check() {
    local script=$1 expected=$2 expected_status=${3:-0} message=${4:-}
    printf '%s' "$script" >"$data/case.vbs"
    local status
    status=$(status_of --company ORNEK script "$data/case.vbs")
    [[ $(cat "$data/out") == "$expected" ]] ||
        fail "script [$script]: output [$(cat "$data/out")], not [$expected]; stderr: $(cat "$data/err")"
    [[ $status == "$expected_status" ]] || fail "script [$script]: exit status $status, not $expected_status"
    if [[ -n $message ]]; then
        grep -qF -- "$message" "$data/err" || fail "script [$script]: no [$message] in: $(cat "$data/err")"
    fi
}

check $'Dim Toplam \' t\nDo\ntoplam = toplam + _\n1 : Rem x\nLoop Until toplam = 3\nConsole.WriteLine TOPLAM' 3
check $'Option Explicit\nx = 1' '' 1 "$data/case.vbs:2:1: error 500: "
check 'Dim a() : ReDim a(1) : a(1) = "b" : ReDim Preserve a(3) : Console.WriteLine UBound(a) & a(1)' 3b
check $'Select Case 2\nCase 1\nr = 1\nCase 2, 3\nr = 2\nEnd Select\nConsole.WriteLine r' 2
check 'For i = 10 To 1 Step -4 : s = s & i & ";" : Next : For Each w In Split("x,y", ",") : s = s & w : Next : Console.WriteLine s' \
    '10;6;2;xy'
check $'Sub Inc(a) : a = a + 1 : End Sub\nx = 1 : Inc x : Call Inc(x) : Inc (x) : Console.WriteLine x' 3
check $'On Error Resume Next\nx = 1 / 0\nConsole.WriteLine Err.Number\nWith Err\n.Raise 1000, "s", "d"\nConsole.WriteLine .Number & .Source & .Description\nEnd With' \
    $'11\n1000sd'
check $'Execute "Function Sq(v) : Sq = v * v : End Function"\nConsole.WriteLine Eval("Sq(4) + 1")' 17
check $'Dim e : Set o = Nothing\nConsole.WriteLine CInt(IsEmpty(e)) & CInt(IsNull(e)) & CInt(o Is Nothing) & ("A" & Null)' \
    '-10-1A'
check 'Console.WriteLine CInt(2.5) & CInt(3.5) & " " & Round(0.125, 2) & " " & FormatNumber(1234.5, 2) & " " & 1.5' \
    '24 0,12 1.234,50 1,5'
check $'d = #2026-12-31#\nConsole.WriteLine Year(d + 1) & " " & Weekday(d) & " " & DateDiff("m", #1/15/2026#, d) & " " & Month(CDate("01.02.2026"))' \
    '2027 5 11 2'
check $'Set l = VorelkCore.VrnLibWin32.GetNewStrList\nl.Add "a"\nl.Strings(0) = "z"\nConsole.WriteLine l.Count & l.Strings(0)\nx = l.Strings(5)' \
    1z 1 ':5:1: error ' # and the list's own text:
grep -qF 'List index out of bounds (5)' "$data/err" || fail "string list: $(cat "$data/err")"
check $'Class C\nPrivate v\nProperty Let X(a) : v = a : End Property\nProperty Get X : X = v * 2 : End Property\nEnd Class\nSet c = New C : c.X = 4 : Console.WriteLine c.X' \
    8
check 'Set x = CreateObject("A.B")' '' 1 ':1:1: error 429: '

# The session's company through the root object; a message box is written to standard error and answered as
# without a desktop: a question No, any other box OK.
check $'If VorelkCore.VrnLibSession.SirketAdi <> "" Then Console.WriteLine "firma"\nMsgBox "Merhaba"\nConsole.WriteLine MsgBox("Silinsin mi?", vbYesNo) & MsgBox("Tamam", vbOKOnly)' \
    $'firma\n71' 0 'Silinsin mi? -> Hayır'
grep -qF 'Merhaba' "$data/err" || fail "message box: $(cat "$data/err")"

# The login's company through a new query.
first=$(echo "SELECT MIN(CARI_KOD) FROM CASABIT" | "$palso" --data "$data" --company ORNEK sql --no-header)
check $'Set q = VorelkCore.VrnLibDB.GetNewQuery : q.SQLText = "SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD"\nq.Open : Console.WriteLine q.Fields(0).AsString' \
    "$first"

# --set makes a global text; the file is UTF-8 with or without its byte-order mark, else code page 1254.
printf 'Console.WriteLine Eins & TypeName(Zwei) & Zwei\n' >"$data/set.vbs"
[[ $(status_of --company ORNEK script "$data/set.vbs" --set Eins=şİ --set=Zwei=a=b) == 0 ]] || fail "set: $(cat "$data/err")"
[[ $(cat "$data/out") == 'şİStringa=b' ]] || fail "set: got [$(cat "$data/out")]"
printf '\xef\xbb\xbfConsole.WriteLine "\xc5\x9f"\n' >"$data/bom.vbs"
[[ $(status_of --company ORNEK script "$data/bom.vbs") == 0 && $(cat "$data/out") == 'ş' ]] ||
    fail "UTF-8 with a byte-order mark: [$(cat "$data/out")] $(cat "$data/err")"
printf 'Console.WriteLine "\xfe\xdd"\n' >"$data/cp1254.vbs"
[[ $(status_of --company ORNEK script "$data/cp1254.vbs") == 0 && $(cat "$data/out") == 'şİ' ]] ||
    fail "code page 1254: [$(cat "$data/out")] $(cat "$data/err")"

# Wrong usage is exit status 2, before any login; a refused login is 1.
for usage in "" "$data/missing.vbs" "$data/set.vbs --set 1x=2" "$data/set.vbs --set Eins" \
    "$data/set.vbs --set Dim=1" "$data/set.vbs --set a=1 --set A=2" "$data/set.vbs --set console=1" \
    "$data/set.vbs --set VorelkCore=1" "$data/set.vbs $data/bom.vbs"; do
    # shellcheck disable=SC2086
    [[ $(status_of --company YOK script $usage) == 2 ]] || fail "script $usage: exit status not 2: $(cat "$data/err")"
done
[[ $(status_of --company YOK script "$data/set.vbs") == 1 ]] || fail "unknown company: exit status not 1"
