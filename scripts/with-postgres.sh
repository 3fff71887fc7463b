#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL server of its own (its own
# folder, port and socket; no system service), then stops the server.
# The command finds it through TESSALY_TEST_PG_HOST, _PORT and _USER.
set -euo pipefail

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bindir/initdb" ] || { echo "with-postgres: PostgreSQL server binaries not found" >&2; exit 1; }

workdir="$(mktemp -d /tmp/tessaly-pg.XXXXXX)"
port="${TESSALY_TEST_PG_PORT:-$(( 20000 + RANDOM % 20000 ))}"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # initdb refuses to run as root.
  chown postgres:postgres "$workdir"
  as_owner=(runuser -u postgres --)
fi

stop() {
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$workdir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$workdir"
}
trap stop EXIT

"${as_owner[@]}" "$bindir/initdb" -D "$workdir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$workdir/initdb.log" 2>&1 \
  || { cat "$workdir/initdb.log" >&2; exit 1; }
# TLS with a certificate authority made here, so tests can connect with
# sslmode=verify-full; the owner logs in without a password, every other login
# with its own.
tls="$workdir/tls"
mkdir -p "$tls"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=tessaly test CA" \
  -keyout "$tls/ca.key" -out "$tls/ca.crt" >/dev/null 2>&1
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
  -keyout "$tls/server.key" -out "$tls/server.csr" >/dev/null 2>&1
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$tls/san.ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial \
  -days 2 -extfile "$tls/san.ext" -out "$tls/server.crt" >/dev/null 2>&1
chmod 600 "$tls/server.key"
cat >"$workdir/data/pg_hba.conf" <<'HBA'
local all all trust
host all postgres 127.0.0.1/32 trust
host all all 127.0.0.1/32 scram-sha-256
HBA
[ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$tls" "$workdir/data/pg_hba.conf"
options="-p $port -k $workdir -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c ssl=on -c ssl_cert_file=$tls/server.crt -c ssl_key_file=$tls/server.key"
"${as_owner[@]}" "$bindir/pg_ctl" -D "$workdir/data" -l "$workdir/server.log" -w -o "$options" start >/dev/null \
  || { cat "$workdir/server.log" >&2; exit 1; }

export TESSALY_TEST_PG_HOST=127.0.0.1
export TESSALY_TEST_PG_PORT="$port"
export TESSALY_TEST_PG_USER=postgres
# The authority that signed the server's certificate (for sslmode=verify-full).
export TESSALY_TEST_PG_CA="$tls/ca.crt"
# For tests that stop the server mid-work and start it again.
export TESSALY_TEST_PG_CTL="$bindir/pg_ctl"
export TESSALY_TEST_PG_DATA="$workdir/data"
export TESSALY_TEST_PG_OPTIONS="$options"
export TESSALY_TEST_PG_LOG="$workdir/server.log"
# Lets a test restart the server under its clients, as a server restart would.
export TESSALY_TEST_PG_RESTART="${as_owner[*]} $bindir/pg_ctl -D $workdir/data -l $workdir/server.log -m fast -w restart"
echo "with-postgres: test server on 127.0.0.1:$port"
"$@"
