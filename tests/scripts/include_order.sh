#!/usr/bin/env bash
# The folder-order check passes this checkout and fails a tree whose folder includes from a later one or from host/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check="$here/tools/check_includes.py"
python3 "$check" >/dev/null

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/cmake" "$tree/src/platform" "$tree/src/core" "$tree/src/data" "$tree/host/tsql"
cp "$here/cmake/palso.cmake" "$tree/cmake/"
echo '#include "platform/variant.h"' > "$tree/src/core/good.h"
echo '#include "core/good.h"' > "$tree/src/data/good.h"
python3 "$check" --root "$tree" >/dev/null

expect_fault() {
    local file=$1 line=$2
    echo "$line" > "$tree/$file"
    if python3 "$check" --root "$tree" >/dev/null 2>&1; then
        echo "not refused: $file with $line" >&2
        exit 1
    fi
    rm "$tree/$file"
}
expect_fault src/core/bad.h '#include "data/query.h"'
expect_fault src/core/bad.cpp '#include "tsql/server.h"'
expect_fault src/platform/bad.h '#include "core/good.h"'
echo "include order: 1 passed, 0 failed"
