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
