#!/usr/bin/env bash
# Sets the machine up, builds the installer for the local demo channel and runs it under
# Wine against the local channel server (tools/channel/local_channel.py on 127.0.0.1:18090,
# documents signed with the development keys, blocks and whole-document signature, which
# the local build requires), with its windows:
#   - the installer carries the demo channel's resource block (source 1: the install-mode
#     choice, then the large main window with the channel's banner);
#   - the server plays the configuration server, the CDN (banners, package), the area
#     list, the city service and the telemetry endpoint, and prints every report decoded;
#   - with DISPLAY set the windows show there and wait for you at the choice; without it
#     they show on a virtual display and a stand-in clicks the choice's safe install;
#   - every window stage is pictured as a PNG in build/local/run/pictures.
# Prints the server's log, the install log, the pictures and the command line the package
# received; returns the installer's exit code, or 1 when the package did not run.
# Extra arguments go to the installer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh >/dev/null
cmake --preset local >/dev/null
cmake --build --preset local -j "$(nproc)" --target kinstaller demo-setup demo-chooser >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target kinst-block kinst-report-dump >/dev/null

company=186 tryno=336 city=110000
build=build/local
run=$build/run
state=$build/wine
rm -rf "$run" && mkdir -p "$run/packages" "$run/pictures"
cp "$build/tools/demo-setup.exe" "$run/packages/demo_setup.exe"
python3 tools/channel/make_demo_channel.py src/res "$run/channel" 1 "$company" "$tryno" "$city"
# The channel comes from the block's installconfig.ini, so the file name carries none.
build/native/tools/kinst-block --res "$run/channel/install_res" --in "$build/src/kinstaller.exe" \
  --out "$run/setup.exe" >/dev/null

python3 tools/channel/local_channel.py --port 18090 --key tools/dev-keys/channel-dev.pem \
  --seal-key tools/dev-keys/channel-dev-seal.pem \
  --document tools/channel/demo_channel.xml --packages "$run/packages" \
  --company "$company" --tryno "$tryno" --banners "$run/channel/banners" \
  --area "$run/channel/area.dat" --city "$city" \
  --report-dump build/native/tools/kinst-report-dump --log "$run/server.log" &
server=$!
if [ -n "${DISPLAY:-}" ]; then
  export KINST_DISPLAY=$DISPLAY
  echo "the installer's windows open on $DISPLAY"
else
  echo "no DISPLAY: the installer's windows open on a virtual display"
fi
tools/wine/session.sh start "$state" >/dev/null
trap 'kill $server 2>/dev/null || true; tools/wine/session.sh stop "$state" >/dev/null' EXIT
for _ in $(seq 50); do grep -q "local channel" "$run/server.log" 2>/dev/null && break; sleep 0.1; done

chooser=""
if [ -z "${KINST_DISPLAY:-}" ]; then
  tools/wine/run.sh "$state" "$build/tools/demo-chooser.exe" &
  chooser=$!
fi

set +e
# Each window stage lands in the pictures folder, named as Windows sees it.
pictures=$(cd "$run/pictures" && pwd)
export KINST_STAGE_PICTURES="Z:${pictures//\//\\}"
# GNU time reports the installer process's peak resident set (its working set).
/usr/bin/time -f %M -o "$run/peak_kib" tools/wine/run.sh "$state" "$run/setup.exe" "$@"
code=$?
[ -n "$chooser" ] && { kill "$chooser" 2>/dev/null; wait "$chooser" 2>/dev/null; }
set -e

temp=$(find "$state/prefix/drive_c/users" -maxdepth 5 -type d -name Temp | head -n 1)
# The package starts from a copy in the folder the run made beside the download
# (kinst.<hex>, writable by administrators only); it records its command line beside itself.
record=
for _ in $(seq 100); do
  record=$(ls "$temp"/kinst-demo/kinst.*/demo_setup.exe.cmdline 2>/dev/null | head -n 1)
  [ -n "$record" ] && break
  sleep 0.1
done

echo "== local channel server"
cat "$run/server.log"
echo "== install log ($temp/kinst.log)"
iconv -f GBK -t UTF-8 "$temp/kinst.log" 2>/dev/null || cat "$temp/kinst.log" 2>/dev/null || true
echo "== pictures of the windows ($run/pictures)"
ls "$run/pictures"
echo "== the package's command line"
if [ -n "$record" ] && [ -f "$record" ]; then cat "$record"; echo; else echo "(the package did not run)"; code=${code/#0/1}; fi
[ -s "$run/peak_kib" ] && awk '{ printf "peak working set of the installer: %.1f MiB\n", $1 / 1024 }' "$run/peak_kib" | tail -n 1
echo "installer exited with $code"
exit "$code"
