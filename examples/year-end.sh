#!/usr/bin/env bash
# Closes a company's financial year with palso, from the old company's head office: makes the new year's company,
# carries every balance and open record into it and prints the four difference lists.
#
# Usage: examples/year-end.sh [--again] [OLD [NEW [REPORTS]]]
#   --again  carries once more into the NEW company that an earlier run made: every program but the new-year
#            copy (1) and the opening voucher (7), which are run once
#   OLD      the company whose year ends (default ORNEK, the sample company)
#   NEW      the new year's company (default: OLD followed by the new year, as ORNEK2027)
#   REPORTS  the folder for each program's log and the difference lists (default: year-end-NEW)
# PALSO names the palso program (default: build/bin/palso of this tree); PALSO_DATA its data folder.
# A program that does not end well is named at once and the script goes on with the next; it then ends with
# status 1 and lists them. Each program's log is in REPORTS.
set -euo pipefail
again=0
if [[ ${1:-} == --again ]]; then
    again=1
    shift
fi
palso=${PALSO:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/bin/palso}
old=${1:-ORNEK}
year=$(echo "SELECT SIRKETYILI FROM SIRKETLER30 WHERE SIRKET = '${old//\'/\'\'}'" |
    "$palso" --company VORELK sql --no-header)
[[ $year =~ ^[0-9]{4}$ ]] || { echo "year-end: no company $old" >&2; exit 1; }
new=${2:-$old$((year + 1))}
reports=${3:-year-end-$new}
mkdir -p "$reports"

# The branches of the old company, head office first.
branches=$(echo "SELECT SUBE_KODU FROM TBLSUBELER WHERE AKTIF = 'E' ORDER BY CASE MERKEZMI WHEN 'E' THEN 0 ELSE 1 END, SUBE_KODU" |
    "$palso" --company "$old" sql --no-header)

failed=()
# Runs program N in branch B of the old company with the given settings, confirming its questions.
run_in() {
    local branch=$1 program=$2
    shift 2
    if ((again)) && [[ $program == 1 || $program == 7 ]]; then
        return
    fi
    # Only what the menu offers in that branch runs: a program not yet installed, or one that this company runs
    # from the head office alone (the vouchers, unless the ledger is kept per branch), is skipped.
    if ! "$palso" --company "$old" --branch "$branch" list | cut -f1 | grep -qx "$program"; then
        echo "program $program is not offered in branch $branch: skipped"
        return
    fi
    echo "program $program, branch $branch"
    if ! "$palso" --company "$old" --branch "$branch" run "$program" "$@" --yes >"$reports/$program-$branch.log" 2>&1; then
        echo "year-end: program $program in branch $branch did not end well; see $reports/$program-$branch.log" >&2
        grep -v '^palso: ' "$reports/$program-$branch.log" | tail -3 >&2
        failed+=("$program in branch $branch")
    fi
}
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
for list in 15 16 18; do                                         # the customer, stock and bank lists
    head_office "$list" --set PalsoSirket="$new" --report "$reports/difference-$list.html"
done
for portfolio in 0 1 2 3; do                                     # the cheque and note list, one per portfolio
    head_office 17 --set PalsoSirket="$new" --set Modul="$portfolio" --report "$reports/difference-17-$portfolio.html"
done
if ((${#failed[@]} > 0)); then
    echo "year-end: these runs did not end well: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')" >&2
    echo "The new company is $new; the logs are in $reports" >&2
    exit 1
fi
echo "The year $year of $old is closed: the new company is $new; the logs and lists are in $reports"
