#!/usr/bin/env bash
# Starts or stops the proxies the download tests go through, on free loopback ports:
# tinyproxy (HTTP, basic authentication), a second tinyproxy open to all (the system
# proxy of a network that asks no one to sign in), microsocks (SOCKS5, user and password)
# and two squids that ask for an NTLM sign-in and check it down to the password
# (tests/support/ntlm_proxy_helper.py): one takes the password "secret", the other a
# different one, so it refuses every sign-in.
#
# Signing in as the current user needs that user's credentials where Wine's NTLM package
# looks for them: Samba's winbind. So a private winbindd is started as well (its own
# configuration and state in the run folder; only its socket is at the default place,
# where ntlm_auth looks), with the current user and "secret" in its account database and
# its credential cache.
#
# Every service keeps its files in a private run folder made for the run under /tmp
# (mode 755: squid drops to its own user), never in STATE_DIR, which lies in the build tree
# wherever the clone is (a long path under a home folder closed to other users would stop
# squid and overflow winbind's socket paths). STATE_DIR holds only the link "run" to it.
# KINST_NO_WINBIND=1 leaves winbind out, for the branch of the tests that runs without it.
#   proxies.sh start STATE_DIR PORTS_FILE   writes "http=PORT", "open=PORT", "socks=PORT",
#                                           "ntlm=PORT", "ntlm_refusing=PORT" and
#                                           "signin=1" (winbind holds the user's
#                                           credentials) or "signin=0 WHY"
#   proxies.sh stop STATE_DIR
# tinyproxy and microsocks accept the user "tester" with the password "secret".
set -euo pipefail
command=${1:?start or stop}
state=$(mkdir -p "${2:?state folder}" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
run=

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

wait_listening() {
  for _ in $(seq 50); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1',$1),0.2)" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "nothing listens on port $1" >&2
  return 1
}

stop() {
  local old
  old=$(readlink "$state/run" 2>/dev/null) || return 0
  case $old in */kinst-proxies.*) ;; *) rm -f "$state/run"; return 0 ;; esac
  for name in tinyproxy tinyproxy-open microsocks squid squid-refusing winbindd; do
    if [ -f "$old/$name.pid" ]; then
      kill "$(cat "$old/$name.pid")" 2>/dev/null || true
    fi
  done
  rm -rf "$old" "$state/run"
}

# A squid in $run/NAME on PORT whose NTLM helper takes PASSWORD as every user's.
start_squid() {
  local name=$1 port=$2 password=$3
  local dir=$run/$name
  # squid drops to its own user: its folder and the helper must be open to it.
  mkdir -p "$dir" && chmod 777 "$dir"
  install -m 755 "$here/ntlm_proxy_helper.py" "$dir/ntlm_proxy_helper.py"
  cat >"$dir/squid.conf" <<CONF
http_port 127.0.0.1:$port
pid_filename $dir/squid.pid
cache_log $dir/cache.log
access_log $dir/access.log
coredump_dir $dir
cache deny all
auth_param ntlm program /usr/bin/python3 $dir/ntlm_proxy_helper.py $password
auth_param ntlm children 2
acl signed_in proxy_auth REQUIRED
http_access allow signed_in
http_access deny all
visible_hostname kinst-test-proxy
shutdown_lifetime 0 seconds
CONF
  squid -N -f "$dir/squid.conf" </dev/null >"$dir/out.log" 2>&1 &
  echo $! >"$run/$name.pid"
}

# Prints "1" once winbind holds the current user's credentials, else "0 WHY".
start_winbind() {
  local dir=$run/winbind user domain
  user=$(id -un)
  # Wine names the machine's domain after the host: its first label in capitals, at most
  # 15 characters.
  domain=$(hostname | cut -d. -f1 | tr '[:lower:]' '[:upper:]' | cut -c1-15)
  if [ "${KINST_NO_WINBIND:-0}" = 1 ]; then
    echo "0 winbind left out (KINST_NO_WINBIND=1)"
    return
  fi
  if ! command -v winbindd >/dev/null || ! command -v wbinfo >/dev/null; then
    echo "0 winbind is not installed"
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "0 winbindd needs root"
    return
  fi
  if wbinfo -p >/dev/null 2>&1; then
    echo "0 another winbindd already answers"
    return
  fi
  rm -rf "$dir" && mkdir -p "$dir"/{private,lock,state,cache,pid,ncalrpc}
  cat >"$dir/smb.conf" <<CONF
[global]
   workgroup = $domain
   netbios name = $domain
   server role = standalone server
   passdb backend = tdbsam
   private dir = $dir/private
   lock directory = $dir/lock
   state directory = $dir/state
   cache directory = $dir/cache
   pid directory = $dir/pid
   ncalrpc dir = $dir/ncalrpc
   log file = $dir/log.%m
CONF
  if ! printf 'secret\nsecret\n' | smbpasswd -c "$dir/smb.conf" -s -a "$user" >"$dir/smbpasswd.log" 2>&1; then
    echo "0 smbpasswd could not add $user (see $dir/smbpasswd.log)"
    return
  fi
  winbindd -s "$dir/smb.conf" -D >"$dir/out.log" 2>&1 || true
  for _ in $(seq 100); do
    [ -s "$dir/pid/winbindd.pid" ] && wbinfo -p >/dev/null 2>&1 && break
    sleep 0.1
  done
  if [ ! -s "$dir/pid/winbindd.pid" ]; then
    echo "0 winbindd did not start (see $dir/out.log)"
    return
  fi
  cp "$dir/pid/winbindd.pid" "$run/winbindd.pid"
  if ! wbinfo --ccache-save="$domain\\$user%secret" >"$dir/ccache.log" 2>&1; then
    echo "0 winbind did not take the credentials (see $dir/ccache.log)"
    return
  fi
  echo 1
}

start() {
  local ports_file=${3:?ports file}
  stop
  run=$(mktemp -d "${TMPDIR:-/tmp}/kinst-proxies.XXXXXXXX")
  chmod 755 "$run"
  ln -s "$run" "$state/run"
  local http_port open_port socks_port ntlm_port refusing_port signin
  ntlm_port=$(free_port)
  refusing_port=$(free_port)
  http_port=$(free_port)
  open_port=$(free_port)
  socks_port=$(free_port)
  for name in tinyproxy tinyproxy-open; do
    {
      [ $name = tinyproxy ] && echo "Port $http_port" || echo "Port $open_port"
      echo "Listen 127.0.0.1"
      echo "Timeout 60"
      echo "MaxClients 20"
      echo "Allow 127.0.0.1"
      [ $name = tinyproxy ] && echo "BasicAuth tester secret"
      echo "ViaProxyName \"kinst-test-proxy\""
      echo "LogLevel Info"
      echo "LogFile \"$run/$name.log\""
    } >"$run/$name.conf"
    tinyproxy -d -c "$run/$name.conf" </dev/null >/dev/null 2>&1 &
    echo $! >"$run/$name.pid"
  done
  microsocks -i 127.0.0.1 -p "$socks_port" -u tester -P secret </dev/null >"$run/microsocks.log" 2>&1 &
  echo $! >"$run/microsocks.pid"
  start_squid squid "$ntlm_port" secret
  start_squid squid-refusing "$refusing_port" not-the-users-password
  signin=$(start_winbind)
  for port in "$ntlm_port" "$refusing_port" "$http_port" "$open_port" "$socks_port"; do
    wait_listening "$port"
  done
  printf 'http=%s\nopen=%s\nsocks=%s\nntlm=%s\nntlm_refusing=%s\nsignin=%s\n' "$http_port" "$open_port" \
    "$socks_port" "$ntlm_port" "$refusing_port" "$signin" >"$ports_file"
}

case $command in
  start) start "$@" ;;
  stop) stop ;;
  *) echo "usage: proxies.sh start|stop STATE_DIR [PORTS_FILE]" >&2; exit 2 ;;
esac
