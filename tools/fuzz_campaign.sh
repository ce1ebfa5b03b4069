#!/bin/sh
# Builds the fuzz preset and runs every libFuzzer target of the build tree, one at a
# time, for a fixed number of executions each, starting from its seed corpus.
#
#   tools/fuzz_campaign.sh [EXECUTIONS [TARGET...]]   default 10000000 each, all targets
#
# Two campaigns may run side by side on disjoint lists of targets (one per core).
#
# New inputs go to a scratch corpus outside the tree ($KINST_FUZZ_WORK, default
# /tmp/kinst-fuzz-campaign/<target>/corpus), findings (crash-, leak-, timeout-, oom-
# files) to <target>/findings there, libFuzzer's output to <target>/log. Prints one line
# per target and exits 1 when any target found something. KINST_FUZZ_JOBS sets the
# build's parallelism (default 1), KINST_FUZZ_TIMEOUT the seconds one input may take
# (default 30).
set -eu

runs=${1:-10000000}
[ $# -gt 0 ] && shift
case $runs in
  ''|*[!0-9]*) echo "usage: $0 [EXECUTIONS]" >&2; exit 2 ;;
esac
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${KINST_FUZZ_WORK:-/tmp/kinst-fuzz-campaign}
jobs=${KINST_FUZZ_JOBS:-1}
timeout=${KINST_FUZZ_TIMEOUT:-30}
chunk=1000000

cd "$source_dir"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs" >/dev/null

if [ $# -gt 0 ]; then
  targets=
  for name in "$@"; do
    [ -x "build/fuzz/tests/fuzz/$name" ] || { echo "no fuzz target $name" >&2; exit 2; }
    targets="$targets build/fuzz/tests/fuzz/$name"
  done
else
  targets=$(find build/fuzz/tests/fuzz -maxdepth 1 -type f -perm -u+x -name '*_fuzz' | sort)
fi
if [ -z "$targets" ]; then
  echo "no fuzz targets in build/fuzz/tests/fuzz" >&2
  exit 2
fi

printf '%-26s %12s %9s %10s  %s\n' target executions seconds 'exec/s' findings
found_any=0
for binary in $targets; do
  name=$(basename "$binary")
  seeds=$source_dir/tests/fuzz/corpus/$name
  corpus=$work/$name/corpus
  findings=$work/$name/findings
  log=$work/$name/log
  mkdir -p "$corpus" "$seeds"
  # Findings of an earlier campaign would be counted again.
  rm -rf "$findings"
  mkdir -p "$findings"

  start=$(date +%s.%N)
  status=0
  # A copy runs, so that the build tree can be rebuilt while the campaign goes on.
  cp "$binary" "$work/$name/$name"
  # In rounds of at most a million executions, each a new process over the grown corpus,
  # with room for 4 GB: the sanitizers' allocator keeps memory that the inputs freed (a
  # round of a million throwing JSON parses keeps about 2 GB with almost nothing live),
  # which one long process would grow past any limit.
  executions=0
  round=0
  : >"$log"
  while [ "$executions" -lt "$runs" ] && [ "$status" -eq 0 ]; do
    left=$((runs - executions))
    [ "$left" -le "$chunk" ] || left=$chunk
    round=$((round + 1))
    "$work/$name/$name" -runs="$left" -seed="$round" -timeout="$timeout" -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "$seeds" >>"$log" 2>&1 || status=$?
    done_now=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    executions=$((executions + ${done_now:-0}))
    [ "${done_now:-0}" -gt 0 ] || break
  done
  end=$(date +%s.%N)
  files=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
          -o -name 'oom-*' \) -printf '%f ' | sed 's/ $//')
  count=$(printf '%s' "$files" | wc -w)
  # A target that stopped with an error but wrote nothing still counts as a finding.
  if [ "$status" -ne 0 ] && [ "$count" -eq 0 ]; then
    count=1
    files="exit status $status, see $log"
  fi
  [ "$count" -eq 0 ] || found_any=1
  awk -v n="$name" -v e="$executions" -v s="$start" -v t="$end" -v c="$count" -v f="$files" 'BEGIN {
    d = t - s; if (d <= 0) d = 0.001
    printf "%-26s %12d %9.1f %10d  %d%s\n", n, e, d, e / d, c, (f == "" ? "" : " " f)
  }'
done
exit "$found_any"
