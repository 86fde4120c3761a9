# What the scripts that run palso share: the program from the first argument, a data folder of their own that is
# removed at the end, and `fail`.
palso=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
    echo "$1" >&2
    exit 1
}
