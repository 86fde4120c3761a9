#!/usr/bin/env bash
# The README's commands, run as written from a fresh clone: its "Trying it" lines through ./run, in palso's
# default data folder, each doing what the README says of it; and ./run without a display, which closes the
# sample company's year in the data folder named by PALSO_DATA, then by --data, and says where it wrote. The clone
# is the README's files and the scripts, with the build this test runs under in place of building again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"
source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
readme="$source_root/README.md"

clone=$data/clone
mkdir -p "$clone/tools" "$clone/build/bin"
cp "$source_root/run" "$clone/run"
cp -r "$source_root/examples" "$clone/examples"
printf '#!/usr/bin/env bash\n' >"$clone/tools/setup"
chmod +x "$clone/tools/setup"
ln -s "$(cd "$(dirname "$palso")" && pwd)/$(basename "$palso")" "$clone/build/bin/palso"
cd "$clone"
unset DISPLAY WAYLAND_DISPLAY PALSO_DATA
export XDG_DATA_HOME=$data/home
default_data=$XDG_DATA_HOME/palso

# The commands of the section: each line that starts with ./run, up to the description after its blanks.
mapfile -t commands < <(sed -n '/^## Trying it/,/^## /p' "$readme" | grep '^\./run ' | sed -E 's/ {2,}.*$//')
((${#commands[@]} >= 6)) || fail "the README's examples were not found: ${commands[*]}"
for command in "${commands[@]}"; do
    read -ra words <<<"$command"
    # The desktop needs a display: the line that names a company and no command is left out.
    [[ ${#words[@]} == 3 && ${words[1]} == --company ]] && continue
    set +e
    "${words[@]}" <<<"SELECT COUNT(*) FROM TBLCASABIT" >"$data/out" 2>"$data/err"
    status=$?
    set -e
    [[ $status == 0 ]] || fail "$command: status $status: $(tail -5 "$data/err")"
    case $command in
        *" list") grep -qP '^1\tYeni Yıl Kopyalama$' "$data/out" || fail "$command: $(cat "$data/out")" ;;
        *" sql") [[ $(tail -1 "$data/out") =~ ^[0-9]+$ ]] || fail "$command: $(cat "$data/out")" ;;
        *" run 1 "*) grep -q 'Aktarım hatasız tamamlandı' "$data/err" || fail "$command: $(tail -5 "$data/err")" ;;
        *"--report list.html") grep -q '<title>[^<]' list.html || fail "$command: no list with a title" ;;
        *" script examples/check.vbs --set Kod=120")
            grep -qP '^120\t' "$data/out" && [[ $(tail -1 "$data/out") =~ ^DEMO:\ [1-9][0-9]*\ accounts\ beginning\ with\ 120$ ]] ||
                fail "$command: $(cat "$data/out") $(cat "$data/err")" ;;
    esac
done
years=$(echo "SELECT SIRKET, SIRKETYILI FROM SIRKETLER30 ORDER BY SIRKET" |
    "$palso" --data "$default_data" --company VORELK sql --no-header | tr '\t\n' ' ;')
[[ $years == "DEMO 2026;DEMO2027 2027;" ]] || fail "companies and years in the default folder: [$years]"
# The new company opens its year: nothing of it is dated in another.
dated=$(echo "SELECT COUNT(*) FROM TBLSTHAR WHERE YEAR(STHAR_TARIH) <> 2027" |
    "$palso" --data "$default_data" --company DEMO2027 sql --no-header)
[[ $dated == 0 ]] || fail "DEMO2027 holds $dated stock movements of another year"

# Without a display ./run closes the sample company's year where PALSO_DATA says, and says so; again with
# --data, it carries the year once more into the company it made, and nothing changes.
folder=$data/year
PALSO_DATA=$folder ./run >"$data/out" 2>&1 || fail "./run without a display: $(tail -5 "$data/out")"
grep -qF "The new company ORNEK2027 is in $folder " "$data/out" || fail "./run did not say where: $(tail -3 "$data/out")"
[[ $(echo "SELECT SIRKETYILI FROM SIRKETLER30 WHERE SIRKET = 'ORNEK2027'" |
    "$palso" --data "$folder" --company VORELK sql --no-header) == 2027 ]] || fail "./run made no ORNEK2027 in $folder"
[[ ! -e $clone/build/year-end ]] || fail "./run wrote into the build folder"
./run --data "$folder" >"$data/out" 2>&1 || fail "./run --data without a display: $(tail -5 "$data/out")"
grep -qF "carrying the year of ORNEK into ORNEK2027 in $folder once more" "$data/out" &&
    grep -qF 'Nothing changed: every table of ORNEK2027 holds as many rows as before' "$data/out" ||
    fail "./run --data a second time: $(cat "$data/out")"
exit 0
