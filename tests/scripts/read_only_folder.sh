#!/usr/bin/env bash
# A data folder that its user cannot write: `init` into it and a query of a company in it say so, naming the
# folder in the user's language, rather than that a database exists without its tables or that the storage failed.
# The commands run as a user without write permission (nobody), since root writes anywhere.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

chmod 755 "$data"
as_nobody() {
    set +e
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$data" "$palso" "$@" >"$data/out" 2>"$data/err"
    local status=$?
    set -e
    echo $status
}
unwritable='veri klasörüne yazılamıyor'

mkdir "$data/empty"
chmod 555 "$data/empty"
[[ $(as_nobody --data "$data/empty" init firma --year 2026) == 1 ]] || fail "init into an unwritable folder: not 1"
grep -q "$data/empty $unwritable" "$data/err" || fail "init into an unwritable folder said: $(cat "$data/err")"
[[ -z $(ls "$data/empty") ]] || fail "init left files in an unwritable folder: $(ls "$data/empty")"

"$palso" --data "$data/firma" init firma --year 2026 >/dev/null 2>&1 || fail "init as root failed"
chmod -R a-w "$data/firma"
set +e
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$data" "$palso" --data "$data/firma" --company FIRMA \
    sql <<<"SELECT 1" >"$data/out" 2>"$data/err"
status=$?
set -e
[[ $status == 1 ]] || fail "a query of a read-only folder: status $status"
grep -q "^Msg 3906: $data/firma $unwritable" "$data/err" || fail "a query of a read-only folder said: $(cat "$data/err")"
chmod -R u+w "$data/firma"
exit 0
