#!/usr/bin/env bash
# `palso list` and `palso run` through the loaded module: the programs the user may run, a program the menu does
# not offer refused with the runner's message, and wrong usage.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 --sample >/dev/null 2>&1

# Every program listed is a number and a caption without accelerator marks.
[[ $(status_of --company ORNEK list) == 0 ]] || fail "list: $(cat "$data/err")"
if grep -vP '^\d+\t[^&\t]+$' "$data/out"; then
    fail "list: lines that are not a number and a caption"
fi
grep -qP '^20\tParametre Kayıtları$' "$data/out" || fail "list does not offer program 20: $(cat "$data/out")"
grep -qP '^23\t' "$data/out" || fail "list does not offer program 23"
if grep -qP '^19\t' "$data/out"; then
    fail "list offers program 19"
fi
# The planning records are never offered, so running them is refused with the runner's message; the debug line
# that names the menu item is for the debugger and shows only when asked for.
[[ $(status_of --company ORNEK run 19) == 1 ]] || fail "run 19: exit status not 1"
[[ $(cat "$data/err") == $'Program 19 bu menüde yok: kurulu değil ya da bu kullanıcıya açılmamış.\npalso: program 19 açılmadı' ]] ||
    fail "run 19: $(cat "$data/err")"
[[ $(status_of --debug --company ORNEK run 19) == 1 ]] || fail "run 19 --debug: exit status not 1"
grep -q '__24__19 isimli MenuItem Bulunamadı' "$data/err" || fail "run 19 --debug: no debug line: $(cat "$data/err")"
[[ $(PALSO_DEBUG=1 status_of --language en --company ORNEK run 19) == 1 ]] || fail "run 19 PALSO_DEBUG: not 1"
grep -q '__24__19 isimli MenuItem Bulunamadı' "$data/err" && grep -q '^palso: program 19 did not open$' "$data/err" ||
    fail "run 19 PALSO_DEBUG=1 in English: $(cat "$data/err")"

# At version 9.0.25 the stock transfer is the movement screen; the older screens come back with the parameter
# PALSO / STOK_PALSO_ESKI_EKRAN.
[[ $(status_of --company ORNEK run 4) == 1 ]] || fail "run 4: exit status not 1"
grep -q '^Program 4 bu menüde yok' "$data/err" || fail "run 4: no not-found message: $(cat "$data/err")"
echo "INSERT INTO PRGOZELPRM (PAKETNO, GRUPKOD, ANAHTAR, DEGER) VALUES (0, 'PALSO', 'STOK_PALSO_ESKI_EKRAN', 'E')" |
    "$palso" --data "$data" --company VORELK sql >/dev/null
[[ $(status_of --company ORNEK list) == 0 ]] || fail "list: $(cat "$data/err")"
grep -qP '^4\t' "$data/out" || fail "list does not offer program 4 with the old screens: $(cat "$data/out")"
echo "DELETE FROM PRGOZELPRM WHERE ANAHTAR = 'STOK_PALSO_ESKI_EKRAN'" | "$palso" --data "$data" --company VORELK sql >/dev/null

# The parameters form is offered to the default login; OK with the box ticked keeps the company's own transfer.
[[ $(status_of --company ORNEK run 20 --set cbfirma=1 --yes) == 0 ]] || fail "run 20: $(cat "$data/err")"
out=$(echo "SELECT DEGER FROM TBLPRGPRM WHERE PRGID = 1 AND ANAHTAR = 'FIRMAOZEL'" |
    "$palso" --data "$data" --company ORNEK sql --no-header)
[[ $out == E ]] || fail "run 20 kept [$out]"
# A control the form lacks is wrong usage, and the message lists the controls a user can change, with their
# captions; the same in English.
[[ $(status_of --company ORNEK run 20 --set yok=1) == 2 ]] || fail "unknown control: status not 2"
grep -q 'değiştirilebilen bir yok denetimi yok; değiştirilebilenler: cbfirma (' "$data/err" ||
    fail "unknown control: $(cat "$data/err")"
[[ $(status_of --language en --company ORNEK run 1 --set BilgiGrp=1) == 2 ]] || fail "a group box: status not 2"
grep -q 'no control BilgiGrp that can be changed; those that can: .*PzvSir (Transfer Company), Yil (Year to close)$' \
    "$data/err" || fail "a group box in English: $(cat "$data/err")"
if grep -q 'CikBtn\|Hata\|Info' "$data/err"; then fail "the list names what a user cannot change: $(cat "$data/err")"; fi
# A value the control refuses gives the control's own reason.
[[ $(status_of --company ORNEK run 1 --set Yil=abc) == 1 ]] || fail "Yil=abc: status not 1"
[[ $(cat "$data/err") == $'Palso yılı bir tam sayı olmalıdır.\npalso: Yil (Kapanan Yıl), abc değerini kabul etmedi' ]] ||
    fail "Yil=abc: $(cat "$data/err")"
# The new year's company cannot be the company itself, and the run says so in the session's language.
[[ $(status_of --company ORNEK run 1 --set PzvSir=ornek --yes) == 1 ]] || fail "PzvSir=ornek: status not 1"
grep -q '^ORNEK bu şirketin kendisi: yeni yılın şirketine başka bir ad verin, örneğin ORNEK20[0-9][0-9]\.$' \
    "$data/err" && grep -q '^palso: çalışma reddedildi$' "$data/err" || fail "PzvSir=ornek: $(cat "$data/err")"
[[ $(status_of --language en --company ORNEK run 1 --set PzvSir=ornek --yes) == 1 ]] || fail "in English: not 1"
grep -q '^ORNEK is this company itself' "$data/err" && grep -q '^palso: the run was refused$' "$data/err" ||
    fail "PzvSir=ornek in English: $(cat "$data/err")"
# A value longer than its control takes is refused, naming the control and its length, not cut to fit.
[[ $(status_of --language en --company ORNEK run 1 --set Yil=99999 --yes) == 2 ]] || fail "a long value: status not 2"
grep -q 'Yil takes at most 4 characters, not 99999' "$data/err" || fail "a long value: $(cat "$data/err")"
# A transfer that is not confirmed runs nothing, but the target it names is kept for the next time.
"$palso" --data "$data" init hedef --year 2025 >/dev/null 2>&1
[[ $(status_of --company ORNEK run 23 --set PalsoSirket=hedef) == 1 ]] || fail "run 23 without --yes: not 1"
grep -q -- '-> Hayır$' "$data/err" && grep -q '^palso: çalışma reddedildi$' "$data/err" ||
    fail "run 23 without --yes: $(cat "$data/err")"
# A transfer to the company itself is refused with message 495, an unknown one with message 128.
[[ $(status_of --company ORNEK run 23 --set PalsoSirket=ornek --yes) == 1 ]] || fail "run 23 to itself: not 1"
grep -q 'çalışılan şirketten farklı olmalıdır' "$data/err" || fail "run 23 to itself: $(cat "$data/err")"
[[ $(status_of --company ORNEK run 23 --set PalsoSirket=yok --yes) == 1 ]] || fail "run 23 to YOK: not 1"
grep -q 'YOK isimli şirket bulunamadı' "$data/err" || fail "run 23 to YOK: $(cat "$data/err")"

# In a company of a year before 2005 the module asks whether amounts are redenominated; the run answers by the
# dialog's OK, as a user who accepts it would, and goes on.
"$palso" --data "$data" init eski --year 2004 >/dev/null 2>&1
echo "INSERT INTO PRGOZELPRM (PAKETNO, GRUPKOD, ANAHTAR, DEGER) VALUES (0, 'PALSO', 'YTL', 'E')" |
    "$palso" --data "$data" --company VORELK sql >/dev/null
[[ $(status_of --company ESKI run 20 --set cbfirma=0 --yes) == 0 ]] || fail "run 20 in 2004: $(cat "$data/err")"

# A user of a group without the right to a program neither sees it listed nor runs it, by number; the program
# the group may run still runs.
cat <<'SQL' | "$palso" --data "$data" --company ORNEK sql >/dev/null
UPDATE TBLKULLANP SET GRUPKODU = 5;
INSERT INTO TBLKULLANPROGP (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO, HAKLAR) VALUES (-1, 5, 24, 20, 15)
SQL
[[ $(status_of --company ORNEK list) == 0 ]] || fail "list without rights: $(cat "$data/err")"
[[ $(cut -f1 "$data/out") == 20 ]] || fail "list without rights offers more than 20: $(cat "$data/out")"
[[ $(status_of --company ORNEK run 23 --set PalsoSirket=hedef --yes) == 1 ]] || fail "run 23 without the right: not 1"
grep -q '^Program 23 bu menüde yok' "$data/err" || fail "run 23 without the right: $(cat "$data/err")"
[[ $(status_of --company ORNEK run 20 --set cbfirma=1 --yes) == 0 ]] || fail "run 20 with the right: $(cat "$data/err")"
echo "UPDATE TBLKULLANP SET GRUPKODU = -999; DELETE FROM TBLKULLANPROGP" | "$palso" --data "$data" --company ORNEK sql >/dev/null

# Several programs run one after the other in one login, each with its own options and its own part of the log;
# one that fails leaves the next to run, and the status is the worst of theirs.
[[ $(status_of --company ORNEK run 20 --set cbfirma=0 --yes 20 --set yok=1 20 --set cbfirma=1 --yes) == 2 ]] ||
    fail "three runs of 20: status not 2: $(cat "$data/err")"
ends=$(sed -n 's/^palso: program 20 ended with status \([0-9]\) in [0-9.]* s$/\1/p' "$data/err" | tr '\n' ' ')
[[ $ends == "0 2 0 " ]] || fail "three runs of 20 ended [$ends]: $(cat "$data/err")"
[[ $(grep -c '^palso: program 20$' "$data/err") == 3 ]] || fail "three runs of 20: not three parts: $(cat "$data/err")"
out=$(echo "SELECT DEGER FROM TBLPRGPRM WHERE PRGID = 1 AND ANAHTAR = 'FIRMAOZEL'" |
    "$palso" --data "$data" --company ORNEK sql --no-header)
[[ $out == E ]] || fail "the last of three runs of 20 kept [$out]"
[[ $(status_of --company ORNEK run --yes 20) == 2 ]] || fail "an option before the first program: status not 2"

# Wrong usage.
[[ $(status_of --company ORNEK run) == 2 ]] || fail "run without a program: status not 2"
[[ $(status_of --company ORNEK run 23 --set Kod) == 2 ]] || fail "--set without a value: status not 2"
# An unknown company is refused before anything opens; a name with letters outside A to Z says so.
[[ $(status_of --company YOK list) == 1 ]] || fail "unknown company: status not 1"
[[ $(status_of --company şirket list) == 1 ]] || fail "company şirket: status not 1"
grep -q '^palso: şirket: .*yalnız A-Z harfleri ve rakamlar olabilir' "$data/err" || fail "company şirket: $(cat "$data/err")"
# Without a display the desktop says so and names the commands that run without one.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$palso" --data "$data" --company ORNEK >"$data/out" 2>"$data/err"
status=$?
set -e
[[ $status == 2 ]] || fail "the desktop without a display: status $status, not 2: $(cat "$data/err")"
grep -qF 'the desktop needs a display' "$data/err" && grep -qF 'init, list, run, script, sql' "$data/err" ||
    fail "the desktop without a display: $(cat "$data/err")"
exit 0
