#!/usr/bin/env bash
# Runs a command on an X server of its own. Unlike xvfb-run, several of these can start at once.
set -euo pipefail

exec {announcement}< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null)
server=$!
trap 'kill $server' EXIT
read -r -u "$announcement" number || { echo "Xvfb did not start." >&2; exit 1; }

export LSAN_OPTIONS="suppressions='$(cd "$(dirname "$0")" && pwd)/display_leaks.supp':print_suppressions=0"
DISPLAY=:$number "$@"
