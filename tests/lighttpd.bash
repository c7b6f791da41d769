# shellcheck shell=bash
# A real web server for the update tests: Debian's lighttpd serving a folder on loopback, over
# http or over https with a certificate authority made here. Sourced, not run. The caller ends
# the server with stop_lighttpd (or lets its EXIT trap do it: start_lighttpd does not set one).

# Installs lighttpd (and its TLS module) from Debian when missing; false when it cannot.
need_lighttpd() {
  [ -x /usr/sbin/lighttpd ] && [ -f /usr/lib/lighttpd/mod_openssl.so ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  echo "installing: lighttpd lighttpd-mod-openssl" >&2
  { $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      lighttpd lighttpd-mod-openssl; } >&2
  [ -x /usr/sbin/lighttpd ] && [ -f /usr/lib/lighttpd/mod_openssl.so ]
}

# Makes a certificate authority and a server certificate for 127.0.0.1 and localhost signed by
# it, in DIR: ca.pem (what a client trusts) and server.pem (certificate and key, for the server).
#   make_test_certificates DIR
make_test_certificates() {
  local dir=$1
  {
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -subj "/CN=Crossword Nimbo test authority" -keyout "$dir/ca.key" -out "$dir/ca.pem" &&
      openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=127.0.0.1" \
        -keyout "$dir/server.key" -out "$dir/server.csr" &&
      printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
        >"$dir/server.ext" &&
      openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial \
        -days 2 -extfile "$dir/server.ext" -out "$dir/server.crt" &&
      cat "$dir/server.crt" "$dir/server.key" >"$dir/server.pem"
  } >"$dir/openssl.log" 2>&1
}

# A port nothing listens on just now.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Serves ROOT on 127.0.0.1 from a port of its own; with SCHEME https, with DIR/server.pem
# (make_test_certificates). Sets lighttpd_pid and lighttpd_base ("SCHEME://127.0.0.1:PORT");
# the requests are logged in DIR/access.log, one "STATUS PATH" a line. False when the server
# would not start.
#   start_lighttpd ROOT DIR http|https
start_lighttpd() {
  local root=$1 dir=$2 scheme=$3 port try
  need_lighttpd || return 1
  for try in 1 2 3 4 5; do
    port=$(free_port)
    {
      echo "server.document-root = \"$root\""
      echo "server.bind = \"127.0.0.1\""
      echo "server.port = $port"
      echo "server.errorlog = \"$dir/error.log\""
      echo 'server.modules += ("mod_accesslog")'
      echo "accesslog.filename = \"$dir/access.log\""
      echo 'accesslog.format = "%s %U"'
      echo 'mimetype.assign = (".txt" => "text/plain", ".dat" => "text/plain")'
      if [ "$scheme" = https ]; then
        echo 'server.modules += ("mod_openssl")'
        echo 'ssl.engine = "enable"'
        echo "ssl.pemfile = \"$dir/server.pem\""
      fi
    } >"$dir/lighttpd.conf"
    /usr/sbin/lighttpd -D -f "$dir/lighttpd.conf" >>"$dir/lighttpd.log" 2>&1 &
    lighttpd_pid=$!
    lighttpd_base="$scheme://127.0.0.1:$port"
    # Up once it takes a connection; gone when the port was taken meanwhile.
    local deadline=$(($(date +%s) + 30))
    while kill -0 "$lighttpd_pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
      python3 -c "import socket, sys; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && return 0
      sleep 0.1
    done
    stop_lighttpd
  done
  return 1
}

stop_lighttpd() {
  [ -n "${lighttpd_pid:-}" ] || return 0
  kill "$lighttpd_pid" 2>/dev/null
  wait "$lighttpd_pid" 2>/dev/null
  lighttpd_pid=""
}
