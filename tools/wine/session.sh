#!/usr/bin/env bash
# Starts or stops the Wine session the Windows tests run in: a private copy of a cached
# prefix, a persistent wineserver and an Xvfb display.
#
#   session.sh start STATE_DIR    (idempotent)
#   session.sh stop STATE_DIR
#
# With KINST_DISPLAY set (":0", say) the session shows its windows on that display
# instead of a virtual one.
#
# The template prefix is made once per machine in $KINST_CACHE/wine-<rev> (about 10 s);
# every start copies it, so no run sees what an earlier run left behind.
set -euo pipefail

KINST_CACHE=${KINST_CACHE:-/var/cache/kinst}
TEMPLATE_REV=3
TEMPLATE=$KINST_CACHE/wine-$TEMPLATE_REV
command=${1:?start or stop}
# STATE_DIR is only a link to the session's private run folder under /tmp (prefix, home,
# display), made fresh at each start and removed at the stop: the clone's path and the
# modes of its parents do not matter, and nothing of a run is left in the build tree.
link=${2:?state folder}
case $link in /*) ;; *) link=$PWD/$link ;; esac
state=$(readlink "$link" 2>/dev/null || true)

wine_env() {
  export WINEPREFIX=$1 HOME=$state/home WINEDEBUG=-all LC_ALL=zh_CN.UTF-8
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  mkdir -p "$HOME"
}

make_template() {
  local work=$TEMPLATE.partial
  rm -rf "$work"
  (
    wine_env "$work"
    unset DISPLAY
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    # Windows 10 as the reported version; a virtual desktop so hidden framed windows do
    # not stall without a window manager; CJK faces mapped to an installed font; no 3D
    # renderer, which Wine's in-process WMI would otherwise load (tens of MB) for a query
    # that on Windows runs in a provider process of its own.
    cat >"$state/template.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine]
"Version"="win10"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Direct3D]
"renderer"="no3d"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x800"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"微软雅黑"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
"Tahoma"="wqy-microhei.ttc,WenQuanYi Micro Hei"
"Microsoft Sans Serif"="wqy-microhei.ttc,WenQuanYi Micro Hei"
REG
    iconv -f UTF-8 -t UTF-16LE "$state/template.reg" | { printf '\xff\xfe'; cat; } >"$state/template-utf16.reg"
    /usr/lib/wine/wine64 regedit /S "$(/usr/lib/wine/wine64 winepath -w "$state/template-utf16.reg" 2>/dev/null)" >/dev/null 2>&1
    cp /usr/share/wine/fonts/* "$work/drive_c/windows/Fonts/" 2>/dev/null || true
    cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$work/drive_c/windows/Fonts/"
    /usr/lib/wine/wineserver64 -w
  )
  rm -f "$state/template.reg" "$state/template-utf16.reg"
  mv "$work" "$TEMPLATE"
}

start() {
  if [ -n "$state" ] && [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
    return 0
  fi
  stop
  rm -rf "$link"  # a state folder of an older layout
  mkdir -p "$(dirname "$link")"
  state=$(mktemp -d "${TMPDIR:-/tmp}/kinst-wine.XXXXXXXX")
  ln -s "$state" "$link"

  mkdir -p "$KINST_CACHE"
  (
    flock 9
    [ -d "$TEMPLATE" ] || make_template
  ) 9>"$KINST_CACHE/wine.lock"

  cp -a "$TEMPLATE" "$state/prefix"

  if [ -n "${KINST_DISPLAY:-}" ]; then
    echo "$KINST_DISPLAY" >"$state/display"
  else
    # Xvfb picks a free display and reports it on a descriptor.
    rm -f "$state/xvfb.fifo" && mkfifo "$state/xvfb.fifo"
    Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp 8>"$state/xvfb.fifo" </dev/null >/dev/null 2>&1 &
    echo $! >"$state/xvfb.pid"
    local display=""
    read -r -t 10 display <"$state/xvfb.fifo" || { echo "Xvfb did not start" >&2; exit 1; }
    rm -f "$state/xvfb.fifo"
    echo ":$display" >"$state/display"
  fi

  wine_env "$state/prefix"
  /usr/lib/wine/wineserver64 -p </dev/null >/dev/null 2>&1
  # The first program start boots the prefix's services; later starts are fast.
  DISPLAY=$(cat "$state/display") /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1 || true
}

stop() {
  case $state in */kinst-wine.*) ;; *) return 0 ;; esac
  if [ -d "$state/prefix" ]; then
    (wine_env "$state/prefix"; /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true)
  fi
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
  fi
  rm -rf "$state" "$link"
  state=
}

case $command in
  start) start ;;
  stop) stop ;;
  *) echo "usage: session.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
