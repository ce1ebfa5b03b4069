#!/usr/bin/env bash
# Runs the benchmarks side by side with the Linux tools that do the same job, on the
# same files, and prints the median of three runs of each with their ratio.
#   tools/bench.sh [BUILD_DIR]     (default build/windows-test, built beforehand)
# The Windows programs run under Wine, whose start (about 0.1 s) is part of their time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/windows-test}" && pwd)
work=$(mktemp -d /tmp/kinst-bench.XXXXXX)
state=$build/wine
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  tools/wine/session.sh stop "$state" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
tools/wine/session.sh start "$state"
win() { tools/wine/run.sh "$state" "$@"; }
winpath() { echo "Z:${1//\//\\}"; }

# Median wall time of three runs, in seconds.
median3() {
  local times=()
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}

# Median wall time of three runs and the median of the time the program reports for its
# own work (the first number `sed -n PATTERN` takes from its output, times SCALE), in
# seconds: "WALL INNER". Under Wine the wall time includes the process start.
measure3() {
  local pattern=$1 scale=$2
  shift 2
  local walls=() inners=()
  for _ in 1 2 3; do
    local start end out
    start=$(date +%s.%N)
    out=$("$@" 2>/dev/null) || true
    end=$(date +%s.%N)
    walls+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
    inners+=("$(printf '%s\n' "$out" | sed -n "$pattern" | head -n 1 | awk -v k="$scale" '{ printf "%.3f", $1 * k }')")
  done
  echo "$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 2p) $(printf '%s\n' "${inners[@]}" | sort -n | sed -n 2p)"
}

# Speed against the reference tool (its time over ours), for the whole Windows process and
# for the work alone as the program times it.
compare() {
  local name=$1 ours=$2 inner=$3 theirs=$4
  printf '%-28s ours %5.2f s (work %5.2f s)  reference %5.2f s  speed %4.2fx (work %4.2fx)\n' \
    "$name" "$ours" "$inner" "$theirs" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", b / a }')" \
    "$(awk -v a="$inner" -v b="$theirs" 'BEGIN { printf "%.2f", b / a }')"
}

echo "== install log"
win "$build/tests/bench/install_log_bench.exe" 200000

if [ -f "$build/tests/bench/dialog_paint_bench.exe" ]; then
  echo "== dialog painting"
  win "$build/tests/bench/dialog_paint_bench.exe" 200
fi

if [ -f "$build/tests/bench/msgbox_bench.exe" ]; then
  echo "== the small windows"
  win "$build/tests/bench/msgbox_bench.exe" 20
fi

if [ -f "$build/tests/bench/first_frame_bench.exe" ]; then
  echo "== process start to the first painted window (no servers: every request is refused)"
  mkdir -p "$work/first-frame"
  cp "$build/src/kinstaller.exe" "$work/first-frame/setup_186_f336_k0001_ch1.exe"
  read -r bare _ < <(win "$build/tests/bench/first_frame_bench.exe" 9 "$(winpath "$build/tests/bench/bare_window.exe")")
  read -r ours _ < <(win "$build/tests/bench/first_frame_bench.exe" 9 "$(winpath "$work/first-frame/setup_186_f336_k0001_ch1.exe")")
  printf '%-34s ours %6.0f ms  reference %6.0f ms  ratio %5.2f (goal 1.5)\n' "installer main window, median of 9" \
    "$ours" "$bare" "$(awk -v a="$ours" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')"
fi

echo "== work against the Linux tools (speed: their time over ours; goals 0.95x, MD5 0.95x, 7z 0.98x)"
if [ -f "$build/tests/bench/empty_program.exe" ]; then
  printf '%-28s %5.2f s (part of every whole-process time below)\n' "process start under Wine" \
    "$(median3 win "$build/tests/bench/empty_program.exe")"
fi

if [ -f "$build/tests/bench/download_bench.exe" ]; then
  head -c 536870912 /dev/urandom >"$work/big.bin"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  python3 -m http.server --bind 127.0.0.1 --directory "$work" "$port" >/dev/null 2>&1 &
  server_pid=$!
  sleep 1
  url=http://127.0.0.1:$port/big.bin
  read -r wall inner < <(measure3 's/.* in \([0-9.]*\) s,.*/\1/p' 1 \
    win "$build/tests/bench/download_bench.exe" "$url" "$(winpath "$work/out.bin")")
  compare "DownloadToFile, 512 MiB" "$wall" "$inner" "$(median3 curl -s -o "$work/out-curl.bin" "$url")"
  cmp "$work/big.bin" "$work/out.bin" && echo "   (file identical)"
  rm -f "$work/out.bin" "$work/out-curl.bin"
fi

if [ -f "$build/tests/bench/md5_bench.exe" ]; then
  [ -f "$work/big.bin" ] || head -c 536870912 /dev/urandom >"$work/big.bin"
  win "$build/tests/bench/md5_bench.exe" "$(winpath "$work/big.bin")"
  read -r wall inner < <(measure3 's/^FileMd5 .* \([0-9.][0-9.]*\) s .*/\1/p' 1 \
    win "$build/tests/bench/md5_bench.exe" "$(winpath "$work/big.bin")" check)
  compare "MD5 of the package, 512 MiB" "$wall" "$inner" "$(median3 md5sum "$work/big.bin")"
fi

if [ -f "$build/tests/bench/extract_bench.exe" ]; then
  mkdir -p "$work/src"
  head -c 50000000 /dev/urandom >"$work/src/random.bin"
  # Not `yes | head`: under pipefail, yes dying of SIGPIPE would stop the script.
  python3 -c 'import sys; line = b"installer resources compress well\n"; n = 50000000
sys.stdout.buffer.write((line * (n // len(line) + 1))[:n])' >"$work/src/text.txt"
  (cd "$work" && 7zz a -t7z -m0=lzma -bd -bso0 archive.7z src >/dev/null)
  read -r wall inner < <(measure3 's/^  \([0-9]*\) ms,.*/\1/p' 0.001 \
    win "$build/tests/bench/extract_bench.exe" "$(winpath "$work/archive.7z")" "$(winpath "$work/out-ours")")
  compare "7z extraction, 100 MB" "$wall" "$inner" "$(median3 7zz x -y -bd -bso0 -o"$work/out-7zz" "$work/archive.7z")"
fi
