#!/usr/bin/env bash
# The language as companies' scripts use it, through `palso script` in a Turkish session: each case of the table
# below is a script and what it writes, or the error that ends it (exit status 1, "error N" at its line).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 >/dev/null 2>&1

# A case begins with "=== title"; its script follows; "--> text" is a line the script writes, in order, and
# "--! error N at L" the error that ends it at line L. A compile error stops the script before its first
# statement, so nothing is written then.
cases=$(
    cat <<'END'
=== a comment, Option Explicit, a blank line and declarations
' Hesaplar
Option Explicit

' oran
Dim a, b
Private Const Oran = 2
Public Const Ad = "x"
a = 1 : b = a * Oran
Console.WriteLine b & Ad
--> 2x

=== the Byte subtype
Console.WriteLine TypeName(CByte(200)) & " " & VarType(CByte(200)) & " " & TypeName(CByte(200) + CByte(100))
--> Byte 17 Integer

=== a hexadecimal literal's type follows its value
Console.WriteLine &HFFFF & " " & TypeName(&HFFFF) & " " & TypeName(&H10000) & " " & &HFFFF& & " " & TypeName(&HFFFF&)
--> -1 Integer Long 65535 Long

=== Hex and Oct of a negative Integer
Console.WriteLine Hex(-1) & " " & Oct(-1) & " " & Hex(CLng(-1)) & " " & Oct(&O777)
--> FFFF 177777 FFFFFFFF 777

=== unary minus binds tighter than ^, which groups from the left
Console.WriteLine -3 ^ 2 & " " & 2 ^ 3 ^ 2 & " " & 2 ^ -1
--> 9 64 0,5

=== Err's default property is its Number
On Error Resume Next
Err.Raise 1000
n = Err
If Err Then Console.WriteLine "raised " & n
--> raised 1000

=== under On Error Resume Next a failing If condition goes on into Then
On Error Resume Next
If 1 / 0 = 1 Then
    Console.WriteLine "then " & Err.Number
Else
    Console.WriteLine "else"
End If
--> then 11

=== For Each over two dimensions visits the first index fastest
Dim a(1, 2)
For i = 0 To 1 : For j = 0 To 2 : a(i, j) = 10 * i + j : Next : Next
For Each v In a : s = s & v & "," : Next
Console.WriteLine s
--> 0,10,1,11,2,12,

=== an array element passed ByRef is changed by the callee
Sub Twice(x)
    x = x * 2
End Sub
Dim a(2)
a(1) = 5
Twice a(1)
Call Twice(a(1))
Console.WriteLine a(1)
--> 20

=== an array whose element is passed ByRef keeps its size until the call returns
Dim a()
ReDim a(2)
Sub Grow(x)
    ReDim a(5)
End Sub
Grow a(1)
--! error 10 at 4

=== x = Nothing without Set is error 91 and leaves x as it was
x = 5
On Error Resume Next
x = Nothing
Console.WriteLine Err.Number & " " & x
--> 91 5

=== a Dim makes the name local from the start of the procedure
x = "global"
Sub S
    x = "local"
    Dim x
End Sub
S
Console.WriteLine x
--> global

=== Chr and Asc speak code page 1254, ChrW and AscW Unicode
Console.WriteLine Chr(254) & " " & Asc("ı") & " " & AscW("ş") & " " & ChrW(287)
--> ş 253 351 ğ

=== a call of an undefined name under Option Explicit
Option Explicit
Dim x
x = Missing(1)
--! error 500 at 3

=== parentheses around the two arguments of a Sub call
Sub S(a, b)
End Sub
Console.WriteLine "ran"
S(1, 2)
--! error 1044 at 4

=== a name declared twice in one scope
Console.WriteLine "ran"
Dim a
Sub P(v)
    Dim v
End Sub
--! error 1041 at 4

=== RGB, GetRef and the colour constants
Function Add(a, b)
    Add = a + b
End Function
Set f = GetRef("Add")
Console.WriteLine RGB(255, 0, 0) & " " & RGB(0, 0, 300) & " " & f(2, 3) & " " & vbWhite & " " & vbBlue & " " & TypeName(vbRed)
--> 255 16711680 5 16777215 16711680 Long

=== a date literal that is no date stops the script
Console.WriteLine "ran"
d = #1/1/2020 25:00#
--! error 1002 at 2

=== a time literal that is no time stops the script
Console.WriteLine "ran"
d = #10:99#
--! error 1002 at 2

=== a date literal's hours stay within a day
d = #1/1/2020 596524:00#
--! error 1002 at 1

=== an empty array read and written without indices
Dim a()
On Error Resume Next
x = a()
Console.WriteLine Err.Number
On Error GoTo 0
a() = 5
--> 9
--! error 9 at 6

=== an array whose size does not fit in memory
ReDim a(67108863, 67108863, 67108863)
a(0, 0, 1) = "x"
--! error 7 at 1

=== an array of a million million million items
ReDim a(100000, 100000, 100000)
--! error 7 at 1

=== a text doubled forty times
s = "x"
For i = 1 To 40
    s = s & s
Next
--! error 7 at 3

=== a date past 31 December 9999
On Error Resume Next
d = DateSerial(2147483647, 1, 1)
Console.WriteLine Err.Number
Err.Clear
d = DateAdd("yyyy", 100000, Now)
Console.WriteLine Err.Number
Err.Clear
d = DateAdd("m", 1, #12/15/9999#)
Console.WriteLine Err.Number & " " & Year(DateAdd("m", 1, #1/31/2024#)) & Day(DateAdd("m", 1, #1/31/2024#))
On Error GoTo 0
y = Year(1E+20)
--> 6
--> 6
--> 6 202429
--! error 6 at 11

=== a Class_Terminate that makes a new instance
Class C
    Sub Class_Terminate
        Set x = New C
    End Sub
End Class
Set o = New C
Set o = Nothing
--! error 28 at 7

=== a linked list of 100,000 instances is freed
Class Node
    Public NextNode
End Class
Set head = Nothing
For i = 1 To 100000
    Set n = New Node
    Set n.NextNode = head
    Set head = n
Next
Set n = Nothing
Set head = Nothing
Console.WriteLine "freed"
--> freed
END
)

# Runs one case: its script in $script, what it writes in $expected, its error in $error.
run_case() {
    printf '%s\n' "$script" >"$data/case.vbs"
    local status
    status=$(status_of --company ORNEK script "$data/case.vbs")
    [[ $(cat "$data/out") == "$expected" ]] ||
        fail "$title: wrote [$(cat "$data/out")], not [$expected]; stderr: $(cat "$data/err")"
    if [[ -z $error ]]; then
        [[ $status == 0 ]] || fail "$title: exit status $status: $(cat "$data/err")"
        return
    fi
    local number=${error%% at *} line=${error##* at }
    [[ $error == *' at '* ]] || line=''
    [[ $status == 1 ]] || fail "$title: exit status $status, not 1: $(cat "$data/err")"
    grep -qF "$data/case.vbs:$line" "$data/err" && grep -qF ": $number: " "$data/err" ||
        fail "$title: not $number at line $line: $(cat "$data/err")"
}

title='' script='' expected='' error='' count=0
while IFS= read -r line; do
    case $line in
    '=== '*)
        [[ -z $title ]] || run_case
        title=${line#=== } script='' expected='' error=''
        count=$((count + 1))
        ;;
    '--> '*) expected+=${expected:+$'\n'}${line#--> } ;;
    '--! '*) error=${line#--! } ;;
    '') [[ -n $expected || -n $error ]] || script+=$'\n' ;;
    *) script+=${script:+$'\n'}$line ;;
    esac
done <<<"$cases"
run_case

# Nesting deeper than the stack allows ends the script with error 28 at whatever depth that is.
repeat() { printf "%.0s$1" $(seq "$2"); }
expected='' error='error 28'
title='5,000 nested parentheses' script="x = $(repeat '(' 5000)1$(repeat ')' 5000)"
run_case
title='21,000 chained additions' script="x = 1$(repeat ' + 1' 21000)"
run_case
title='21,000 chained concatenations' script="x = \"a\"$(repeat ' & "a"' 21000)"
run_case
title='12,000 nested If blocks' script="$(repeat 'If True Then\n' 12000)x = 1$(repeat '\nEnd If' 12000)"
run_case
title='a procedure that calls itself for ever' script=$'Sub R(n)\n    R n + 1\nEnd Sub\nR 1'
run_case
echo "$((count + 5)) cases" >&2
