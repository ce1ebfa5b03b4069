#!/usr/bin/env bash
# Starts or stops the proxies the download tests go through, on free loopback ports:
# tinyproxy (HTTP, basic authentication), a second tinyproxy open to all (the system
# proxy of a network that asks no one to sign in) and microsocks (SOCKS5, user and
# password) and squid, which asks for an NTLM sign-in and checks the handshake (its fake
# helper accepts any user once the three messages are right).
#   proxies.sh start STATE_DIR PORTS_FILE   writes "http=PORT", "open=PORT", "socks=PORT"
#                                           and "ntlm=PORT" lines
#   proxies.sh stop STATE_DIR
# Both accept the user "tester" with the password "secret".
set -euo pipefail
command=${1:?start or stop}
state=$(mkdir -p "${2:?state folder}" && cd "$2" && pwd)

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
  for name in tinyproxy tinyproxy-open microsocks squid; do
    if [ -f "$state/$name.pid" ]; then
      kill "$(cat "$state/$name.pid")" 2>/dev/null || true
      rm -f "$state/$name.pid"
    fi
  done
}

start() {
  local ports_file=${3:?ports file}
  stop
  local http_port open_port socks_port ntlm_port
  ntlm_port=$(free_port)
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
      echo "LogFile \"$state/$name.log\""
    } >"$state/$name.conf"
    tinyproxy -d -c "$state/$name.conf" </dev/null >/dev/null 2>&1 &
    echo $! >"$state/$name.pid"
  done
  microsocks -i 127.0.0.1 -p "$socks_port" -u tester -P secret </dev/null >"$state/microsocks.log" 2>&1 &
  echo $! >"$state/microsocks.pid"
  # squid drops to its own user: its folder must be open to it.
  mkdir -p "$state/squid" && chmod 777 "$state/squid"
  cat >"$state/squid/squid.conf" <<CONF
http_port 127.0.0.1:$ntlm_port
pid_filename $state/squid/squid.pid
cache_log $state/squid/cache.log
access_log $state/squid/access.log
coredump_dir $state/squid
cache deny all
auth_param ntlm program /usr/lib/squid/ntlm_fake_auth
auth_param ntlm children 2
acl signed_in proxy_auth REQUIRED
http_access allow signed_in
http_access deny all
visible_hostname kinst-test-proxy
shutdown_lifetime 0 seconds
CONF
  squid -N -f "$state/squid/squid.conf" </dev/null >"$state/squid/out.log" 2>&1 &
  echo $! >"$state/squid.pid"
  wait_listening "$ntlm_port"
  wait_listening "$http_port"
  wait_listening "$open_port"
  wait_listening "$socks_port"
  printf 'http=%s\nopen=%s\nsocks=%s\nntlm=%s\n' "$http_port" "$open_port" "$socks_port" "$ntlm_port" \
    >"$ports_file"
}

case $command in
  start) start "$@" ;;
  stop) stop ;;
  *) echo "usage: proxies.sh start|stop STATE_DIR [PORTS_FILE]" >&2; exit 2 ;;
esac
