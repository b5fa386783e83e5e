#!/bin/bash
# Runs out/debugger_bench in a private Wine session of its own (prefix and X display in
# out/wine-bench), which it stops afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
session=$root/out/wine-bench
"$root/scripts/wine-session.sh" start "$session"
trap '"$root/scripts/wine-session.sh" stop "$session"' EXIT
MORLA_WINE_DIR=$session "$root/out/debugger_bench" "$@"
