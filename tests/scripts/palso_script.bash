# What the scripts that run palso share: the program from the first argument, a data folder of their own that is
# removed at the end, `fail` and `status_of`.
palso=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
    echo "$1" >&2
    exit 1
}

# Runs palso in the data folder, its output in $data/out and $data/err, and gives its exit status without stopping
# the script.
status_of() {
    set +e
    "$palso" --data "$data" "$@" >"$data/out" 2>"$data/err"
    local status=$?
    set -e
    echo $status
}

# Runs a difference list (program and settings) of the year-end of ORNEK into ORNEK2027 in a data folder, the list
# in $1/list.txt; gives what its rows hold beyond empty cells and zero amounts, so nothing for an empty list.
difference_list() {
    local folder=$1
    shift
    "$palso" --data "$folder" --company ORNEK run "$@" --set PalsoSirket=ORNEK2027 --report "$folder/list.txt" \
        >"$folder/list.out" 2>&1 || fail "difference list $*: $(cat "$folder/list.out")"
    tail -n +2 "$folder/list.txt" | tr -d '\r' | tr '\t' '\n' | grep -vx -e '' -e '0,00' || true
}

# Fails unless all four difference lists (the cheque and note list for each portfolio) are empty.
difference_lists_empty() {
    local folder=$1 list left
    for list in "15" "16" "18" "17 --set Modul=0" "17 --set Modul=1" "17 --set Modul=2" "17 --set Modul=3"; do
        # shellcheck disable=SC2086
        left=$(difference_list "$folder" $list)
        [[ -z $left ]] || fail "difference list $list is not empty after the year-end:"$'\n'"$(cat "$folder/list.txt")"
    done
}
