#!/usr/bin/env bash
# Runs a command whose files cannot grow past KIB kibibytes: a write past that fails
# (EFBIG, the signal ignored) as it would on a full disk.
#   file_size_limit.sh KIB COMMAND [ARGS...]
set -euo pipefail
limit=$1
shift
trap '' XFSZ
ulimit -f "$limit"
exec "$@"
