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
# The planning records are never offered, so running them is refused with the runner's message.
[[ $(status_of --company ORNEK run 19) == 1 ]] || fail "run 19: exit status not 1"
grep -q '__24__19 isimli MenuItem Bulunamadı' "$data/err" || fail "run 19: no not-found message: $(cat "$data/err")"
if grep -qP '^19\t' "$data/out"; then
    fail "list offers program 19"
fi

# Wrong usage.
[[ $(status_of --company ORNEK run) == 2 ]] || fail "run without a program: status not 2"
[[ $(status_of --company ORNEK run 23 --set Kod) == 2 ]] || fail "--set without a value: status not 2"
# An unknown company is refused before anything opens.
[[ $(status_of --company YOK list) == 1 ]] || fail "unknown company: status not 1"
exit 0
