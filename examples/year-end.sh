#!/usr/bin/env bash
# Closes a company's financial year with palso, from the old company's head office: makes the new year's company,
# carries every balance and open record into it and prints the four difference lists.
#
# Usage: examples/year-end.sh [--again] [OLD [NEW [REPORTS]]]
#   --again  carries once more into the NEW company that an earlier run made: every program but those that run
#            once, the new-year copy (1), the opening voucher (7), the work orders (9) and the import and export
#            files (10), which carry only what the new company does not have yet; it then says which tables of NEW
#            hold other row counts than before, or that nothing changed
#   OLD      the company whose year ends (default ORNEK, the sample company)
#   NEW      the new year's company (default: OLD followed by the new year, as ORNEK2027)
#   REPORTS  the folder for each program's log and the difference lists (default: year-end-NEW)
# PALSO names the palso program (default: build/bin/palso of this tree); PALSO_DATA its data folder.
# A company that is not there is named before anything runs: make it first (palso init).
# A program that does not end well is named at once and the script goes on with the next; it then ends with
# status 1 and lists them. Each program's log is in REPORTS. The transfers start palso once each; the difference
# lists, which only read, share one start.
set -euo pipefail
again=0
if [[ ${1:-} == --again ]]; then
    again=1
    shift
fi
palso=${PALSO:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/bin/palso}
old=${1:-ORNEK}
# A data folder without a system database has no company either.
year=$(echo "SELECT SIRKETYILI FROM SIRKETLER30 WHERE SIRKET = '${old//\'/\'\'}'" |
    "$palso" --company VORELK sql --no-header 2>/dev/null) || true
if ! [[ $year =~ ^[0-9]{4}$ ]]; then
    echo "year-end: no company $old in ${PALSO_DATA:-the default data folder}; make it first, for example" \
        "the sample company: palso init ${old,,} --year 2026 --sample" >&2
    exit 1
fi
new=${2:-$old$((year + 1))}
reports=${3:-year-end-$new}
mkdir -p "$reports"

# The branches of the old company, head office first.
branches=$(echo "SELECT SUBE_KODU FROM TBLSUBELER WHERE AKTIF = 'E' ORDER BY CASE MERKEZMI WHEN 'E' THEN 0 ELSE 1 END, SUBE_KODU" |
    "$palso" --company "$old" sql --no-header)

failed=()
declare -A offered captions
# The caption of each program, as the head office's menu names it.
while IFS=$'\t' read -r number caption; do
    captions[$number]=$caption
done < <("$palso" --company "$old" --branch "$(head -1 <<<"$branches")" list)
named() { echo "$1 (${captions[$1]:-?})"; }
# Whether the menu offers program N in branch B: what is not installed, or what this company runs from the head
# office alone (the vouchers, unless the ledger is kept per branch), is skipped. The menu is read once per branch.
offers() {
    local branch=$1 program=$2
    [[ -v offered[$branch] ]] || offered[$branch]=$("$palso" --company "$old" --branch "$branch" list | cut -f1)
    grep -qx "$program" <<<"${offered[$branch]}"
}
# Runs programs in branch B of the old company in one start, each with its settings, confirming their questions:
# the words after the branch are those of `palso run` without --yes. Each program's log goes to
# REPORTS/N-B.log (a program run twice keeps both logs there); a program that does not end well is named.
run_together() {
    local branch=$1
    shift
    local log=$reports/run-$branch.log words=() word count=0
    for word in "$@"; do
        words+=("$word")
        [[ $word =~ ^[0-9]+$ ]] && words+=(--yes) && ((count += 1))
    done
    # One program alone is an ordinary run.
    if ((count == 1)); then
        run_in "$branch" "$@"
        return
    fi
    "$palso" --company "$old" --branch "$branch" run "${words[@]}" >"$log" 2>&1 || true
    local ended
    ended=$(awk -v reports="$reports" -v branch="$branch" '
        /^palso: program [0-9]+$/ { program = $3; file = reports "/" program "-" branch ".log"
                                    if (!(file in seen)) { printf "" > file; seen[file] = 1 }; next }
        /^palso: program [0-9]+ ended with status [0-9]+ in / { print $3, $7; close(file); file = ""; next }
        file != "" { print >> file }' "$log")
    local program status
    while read -r program status; do
        [[ -z $program ]] && continue
        if ((status != 0)); then
            echo "year-end: program $(named "$program") in branch $branch did not end well; see $reports/$program-$branch.log" >&2
            grep -v '^palso: ' "$reports/$program-$branch.log" | tail -3 >&2
            failed+=("$(named "$program") in branch $branch")
        fi
    done <<<"$ended"
    # A start that ended before its programs told their ends (the module did not load, the login was refused).
    if [[ -z $ended ]]; then
        echo "year-end: the programs $* in branch $branch did not run; see $log" >&2
        tail -3 "$log" >&2
        failed+=("$* in branch $branch")
    else
        rm -f "$log"
    fi
}
# Runs program N in branch B of the old company with the given settings, confirming its questions. Each transfer
# has a start of its own, so that a failed or killed one is run again alone.
run_in() {
    local branch=$1 program=$2
    shift 2
    if ((again)) && [[ -v runs_once[$program] ]]; then
        return
    fi
    if ! offers "$branch" "$program"; then
        echo "program $program is not offered in branch $branch: skipped"
        return
    fi
    echo "program $(named "$program"), branch $branch"
    if ! "$palso" --company "$old" --branch "$branch" run "$program" "$@" --yes >"$reports/$program-$branch.log" 2>&1; then
        echo "year-end: program $(named "$program") in branch $branch did not end well; see $reports/$program-$branch.log" >&2
        grep -v '^palso: ' "$reports/$program-$branch.log" | tail -3 >&2
        failed+=("$(named "$program") in branch $branch")
    fi
}
# Row counts of every table of the new company, one table a line, in one start of palso.
row_counts() {
    local tables
    tables=$(echo "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME" |
        "$palso" --company "$new" sql --no-header)
    awk 'NR > 1 { print "UNION ALL" } { print "SELECT \x27" $0 "\x27, COUNT(*) FROM " $0 }' <<<"$tables" |
        "$palso" --company "$new" sql --no-header
}
# The programs that run once; --again leaves them out.
declare -A runs_once=([1]= [7]= [9]= [10]=)
if ((again)); then
    echo "--again: programs 1, 7, 9 and 10 run once and are left out (9 and 10 carry only what $new does not" \
        "have yet: run them alone for work orders or import and export files added since)"
    counts_before=$(row_counts)
fi
head_office() { run_in "$(head -1 <<<"$branches")" "$@"; }
every_branch() { for branch in $branches; do run_in "$branch" "$@"; done; }

head_office 1 --set PzvSir="$new" --set Yil="$year"            # new-year copy: the new company
head_office 12 --set PalsoSirket="$new" --set cbSelectAll=1      # master data added after the copy
every_branch 14 --set PalsoSirket="$new"                         # open requests and offers
every_branch 3 --set PalsoSirket="$new"                          # open orders
every_branch 23 --set PalsoSirket="$new"                         # stock balances and serial numbers
every_branch 10 --set PalsoSirket="$new"                         # open import and export files
head_office 2 --set PalsoSirket="$new"                           # customer balances and open items
every_branch 5 --set PalsoSirket="$new"                          # cheques and notes in hand
head_office 11 --set PalsoSirket="$new"                          # open contracts
head_office 13 --set PalsoSirket="$new"                          # bank balances and open items
head_office 6 --set PalsoSirket="$new"                           # closing voucher of the old year
every_branch 7 --set PalsoSirket="$new" --set KapAy=12           # opening voucher of the new year
head_office 8 --set PalsoSirket="$new"                           # cost accounting
head_office 9 --set PalsoSirket="$new"                           # open work orders
head_office 22 --set PalsoSirket="$new"                          # product reservations
# The difference lists only read, so they share one start: the customer, stock and bank lists, and the cheque and
# note list once per portfolio.
office=$(head -1 <<<"$branches")
lists=()
for list in 15 16 18 17; do
    if offers "$office" "$list"; then
        if [[ $list == 17 ]]; then
            for portfolio in 0 1 2 3; do
                lists+=(17 --set PalsoSirket="$new" --set Modul="$portfolio" --report "$reports/difference-17-$portfolio.html")
            done
        else
            lists+=("$list" --set PalsoSirket="$new" --report "$reports/difference-$list.html")
        fi
    else
        echo "program $list is not offered in branch $office: skipped"
    fi
done
if ((${#lists[@]} > 0)); then
    echo "the difference lists, branch $office"
    run_together "$office" "${lists[@]}"
fi
# Whether each difference list is empty: a list without differences holds its heading row alone, one with them
# its rows and their totals.
for list in "$reports"/difference-*.html; do
    [[ -e $list ]] || continue
    rows=$(($(grep -o '<tr>' "$list" | wc -l) - 2))
    if ((rows <= 0)); then
        echo "$(basename "$list" .html): empty, the ledger agrees"
    else
        echo "$(basename "$list" .html): $rows rows of differences; see $list"
    fi
done
if ((again)); then
    changed=$(LC_ALL=C join -t $'\t' <(LC_ALL=C sort <<<"$counts_before") <(row_counts | LC_ALL=C sort) | awk -F'\t' '$2 != $3 { print $1 " " $2 " -> " $3 }')
    if [[ -z $changed ]]; then
        echo "Nothing changed: every table of $new holds as many rows as before"
    else
        echo "These tables of $new changed:"
        echo "$changed"
    fi
fi
if ((${#failed[@]} > 0)); then
    echo "year-end: these runs did not end well: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')" >&2
    echo "The new company is $new; the logs are in $reports" >&2
    exit 1
fi
echo "The year $year of $old is closed: the new company is $new; the logs and lists are in $reports"
