#!/usr/bin/env bash
# The new-year copy's progress as `palso run` shows it: on a terminal (a pseudo-terminal of 80 columns) each step
# is written over the one before, cut to the terminal's width, and only what is kept (the question, what was
# written, how the run ended) stands on lines of its own; with standard error to a file every step has its line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"
"$palso" --data "$data" init ornek --year 2026 --sample >/dev/null 2>&1

run=("$palso" --data "$data" --company ORNEK run 1 --set PzvSir=ORNEK2027 --set Yil=2026 --yes)
script -qfec "stty cols 80 rows 24; $(printf '%q ' "${run[@]}")" "$data/terminal" >/dev/null ||
    fail "program 1 on a terminal: $(cat "$data/terminal")"
# What the terminal holds once each step has covered the one before: of each line, the text after its last return.
screen() { grep -v '^Script ' "$data/terminal" | sed 's/\x1b\[K//g' | awk '{ sub(/\r$/, ""); n = split($0, part, "\r"); print part[n] }'; }
steps=$(grep -o $'\r' "$data/terminal" | wc -l)
((steps > 300)) || fail "only $steps steps were shown over each other:"$'\n'"$(cat -v "$data/terminal" | head -20)"
lines=$(screen | grep -c '')
((lines < 60)) || fail "the terminal holds $lines lines:"$'\n'"$(screen)"
screen | grep -q '^Aktarım hatasız tamamlandı\.$' || fail "the end of the run is not on its own line:"$'\n'"$(screen)"
# A step is cut to the terminal's width; what is kept whole (the question, what the run wrote) stands apart.
wide=$(grep -v '^Script ' "$data/terminal" | sed 's/\x1b\[K//g' | tr '\r' '\n' | grep -v 'Devam edilsin mi' | grep '^.\{80,\}' || true)
[[ -z $wide ]] || fail "steps wider than the terminal: $wide"

# Into a file (the same run again, into the company it made): a line per step, and no returns.
"${run[@]}" 2>"$data/file" >/dev/null || fail "program 1 into a file: $(tail -3 "$data/file")"
if grep -q $'\r.' "$data/file"; then fail "a step written over another in the file"; fi
(($(grep -c 'boşaltılıyor\.\.\.$' "$data/file") > 150)) || fail "the file lacks the steps: $(head -20 "$data/file")"
exit 0
