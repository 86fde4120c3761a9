#!/usr/bin/env bash
# The README's "Trying it" examples, run as written (with palso in place of ./run) in a fresh data folder: each
# ends well, and they make the companies of the years the README says.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"
readme="$(dirname "${BASH_SOURCE[0]}")/../../README.md"

# The commands of the section: each line that starts with ./run, up to the description after its blanks.
mapfile -t commands < <(sed -n '/^## Trying it/,/^## /p' "$readme" | grep '^\./run ' | sed -E 's/^\.\/run +//; s/ {2,}.*$//')
((${#commands[@]} >= 5)) || fail "the README's examples were not found: ${commands[*]}"
mkdir "$data/work"
cd "$data/work"
# The script example runs a file of the user's own.
printf 'Console.WriteLine VorelkCore.VrnLibSession.SirketAdi & " " & Kod\n' >check.vbs
for command in "${commands[@]}"; do
    read -ra words <<<"$command"
    # The desktop needs a display: the line that names a company and no command is left out.
    [[ ${#words[@]} == 2 && ${words[0]} == --company ]] && continue
    set +e
    "$palso" --data "$data" "${words[@]}" <<<"SELECT COUNT(*) FROM TBLCASABIT" >"$data/out" 2>"$data/err"
    status=$?
    set -e
    [[ $status == 0 ]] || fail "palso $command: status $status: $(tail -5 "$data/err")"
done

years=$(echo "SELECT SIRKET, SIRKETYILI FROM SIRKETLER30 ORDER BY SIRKET" |
    "$palso" --data "$data" --company VORELK sql --no-header | tr '\t\n' ' ;')
[[ $years == "DEMO 2026;DEMO2027 2027;" ]] || fail "companies and years: [$years]"
# The new company opens its year: nothing of it is dated in another.
dated=$(echo "SELECT COUNT(*) FROM TBLSTHAR WHERE YEAR(STHAR_TARIH) <> 2027" |
    "$palso" --data "$data" --company DEMO2027 sql --no-header)
[[ $dated == 0 ]] || fail "DEMO2027 holds $dated stock movements of another year"
[[ -s list.html ]] || fail "the difference list was not saved"
grep -q '<title>[^<]' list.html || fail "the saved list has no title"
exit 0
