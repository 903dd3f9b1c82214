#!/usr/bin/env bash
# Throw-away PostgreSQL clusters for the server's tests and load runs, on
# loopback ports only.
#
#   pg-cluster.sh start DIR [--fast]            a primary in DIR (made when DIR
#                                               has none) on a free 127.0.0.1
#                                               port; its address in DIR/primary.url
#   pg-cluster.sh start-replica DIR REPLICA_DIR a streaming standby of DIR's
#                                               primary; its address in
#                                               REPLICA_DIR/replica.url
#   pg-cluster.sh stop DIR | restart DIR        a primary's or a replica's folder
#   pg-cluster.sh createdb DIR NAME             prints the address of a new empty
#                                               database NAME on DIR's primary
#
# The role `kavrona` (LOGIN CREATEDB REPLICATION) gets a random password made
# when the cluster is made; it is kept in DIR/password and in the .url files
# (mode 0600, the caller's), nowhere else. --fast turns fsync and synchronous
# commits off: for tests, never for data that matters. Run as root, every
# PostgreSQL program runs as the `postgres` user, which owns the data folder.
set -euo pipefail

PG_BIN="${PG_BIN:-}"
if [ -z "$PG_BIN" ]; then
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && PG_BIN="$candidate"
  done
fi
if [ -n "$PG_BIN" ]; then PATH="$PG_BIN:$PATH"; fi
# How many ports to try when another program takes the free one first.
PORT_TRIES=8

die() {
  echo "pg-cluster: $*" >&2
  exit 1
}

usage() {
  sed -n '4,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

for tool in initdb pg_ctl pg_basebackup psql python3; do
  command -v "$tool" >/dev/null || die "$tool not found (install the postgresql package: scripts/setup.sh)"
done

AS_ROOT=0
if [ "$(id -u)" -eq 0 ]; then
  AS_ROOT=1
  id -u postgres >/dev/null 2>&1 || die "running as root needs the user postgres (from the postgresql package)"
fi

# Runs a PostgreSQL program as the user that owns the data.
as_owner() {
  if [ "$AS_ROOT" = 1 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

give_to_owner() {
  if [ "$AS_ROOT" = 1 ]; then chown -R postgres:postgres "$@"; fi
}

# The folder's absolute path; made when missing. The server's user must be
# able to reach it, so root-owned parents must let others through.
folder() {
  mkdir -p "$1"
  (cd "$1" && pwd)
}

check_reachable() {
  local dir="$1"
  if [ "$AS_ROOT" = 1 ] && ! runuser -u postgres -- test -x "$dir"; then
    die "the user postgres cannot reach $dir (a parent folder shuts it out)"
  fi
}

free_port() {
  python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

random_password() {
  head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n'
}

write_secret() {
  local file="$1" text="$2"
  (umask 077 && printf '%s\n' "$text" >"$file.tmp")
  mv "$file.tmp" "$file"
}

url_for() {
  local dir="$1" port="$2" database="$3"
  echo "postgresql://kavrona:$(cat "$dir/password")@127.0.0.1:$port/$database"
}

# Settings of this instance alone (a replica is a copy of its primary's data
# folder, so these live in a file each instance rewrites).
write_instance_conf() {
  local dir="$1" port="$2"
  cat >"$dir/data/instance.conf" <<EOF
port = $port
unix_socket_directories = '$dir/socket'
EOF
  give_to_owner "$dir/data/instance.conf"
}

port_of() {
  if [ -f "$1/data/instance.conf" ]; then
    sed -n 's/^port = \([0-9]*\)$/\1/p' "$1/data/instance.conf"
  fi
}

running() {
  as_owner pg_ctl -D "$1/data" status >/dev/null 2>&1
}

# Starts the instance in DIR, moving to another free port when its own is
# taken. Prints the port it listens on.
launch() {
  local dir="$1" port _
  port="$(port_of "$dir")"
  for _ in $(seq 1 "$PORT_TRIES"); do
    [ -n "$port" ] || port="$(free_port)"
    write_instance_conf "$dir" "$port"
    : >"$dir/log"
    give_to_owner "$dir/log"
    if as_owner pg_ctl -D "$dir/data" -w -t 60 -l "$dir/log" start >/dev/null 2>&1; then
      echo "$port"
      return 0
    fi
    if ! grep -qi 'address already in use\|could not create any TCP/IP sockets\|lock file .* already exists' "$dir/log"; then
      break
    fi
    port=""
  done
  echo "pg-cluster: PostgreSQL in $dir did not start; the end of its log:" >&2
  tail -n 20 "$dir/log" >&2
  exit 1
}

init_primary() {
  local dir="$1" password
  password="$(random_password)"
  write_secret "$dir/password" "$password"
  mkdir -p "$dir/data" "$dir/socket"
  chmod 700 "$dir/data"
  give_to_owner "$dir/data" "$dir/socket"
  local pwfile="$dir/socket/.initpw"
  (umask 077 && printf '%s\n' "$(random_password)" >"$pwfile")
  give_to_owner "$pwfile"
  if ! as_owner initdb -D "$dir/data" -U postgres --auth-local=peer --auth-host=scram-sha-256 \
      --pwfile="$pwfile" -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    rm -f "$pwfile"
    echo "pg-cluster: initdb failed in $dir:" >&2
    tail -n 20 "$dir/initdb.log" >&2
    exit 1
  fi
  rm -f "$pwfile"
  local owner
  owner="$(id -un)"
  [ "$AS_ROOT" = 1 ] && owner=postgres
  cat >"$dir/data/pg_ident.conf" <<EOF
owner $owner postgres
EOF
  cat >"$dir/data/pg_hba.conf" <<EOF
local all postgres peer map=owner
host all all 127.0.0.1/32 scram-sha-256
host replication all 127.0.0.1/32 scram-sha-256
EOF
  cat >>"$dir/data/postgresql.conf" <<EOF

# Kavrona's test cluster
listen_addresses = '127.0.0.1'
# Each test server holds a pool of connections, and ctest runs many at once.
max_connections = 1000
shared_buffers = 128MB
wal_level = replica
max_wal_senders = 10
hot_standby = on
wal_keep_size = 256MB
password_encryption = scram-sha-256
include_if_exists = 'instance.conf'
include_if_exists = 'fast.conf'
EOF
  give_to_owner "$dir/data"
  local port
  port="$(launch "$dir")"
  # The role's password goes in through psql's standard input, never on a
  # command line. The tests may hold a standby's replay to see where a read
  # was served from.
  if ! printf "CREATE ROLE kavrona LOGIN CREATEDB REPLICATION PASSWORD '%s';
GRANT EXECUTE ON FUNCTION pg_wal_replay_pause(), pg_wal_replay_resume() TO kavrona;\n" "$password" |
      as_owner psql -X -q -v ON_ERROR_STOP=1 -h "$dir/socket" -p "$port" -U postgres -d postgres >/dev/null; then
    die "cannot make the role kavrona in $dir"
  fi
}

cmd_start() {
  local dir fast=0
  [ $# -ge 1 ] || usage
  dir="$(folder "$1")"
  shift
  for arg in "$@"; do
    case "$arg" in
      --fast) fast=1 ;;
      *) usage ;;
    esac
  done
  if [ "$AS_ROOT" = 1 ]; then chown postgres:postgres "$dir"; fi
  check_reachable "$dir"
  if [ -f "$dir/data/PG_VERSION" ] && running "$dir"; then
    die "a PostgreSQL already runs in $dir"
  fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    rm -rf "$dir/data" "$dir/socket"
    init_primary "$dir"
    as_owner pg_ctl -D "$dir/data" -w -t 60 stop -m fast >/dev/null
  fi
  if [ "$fast" = 1 ]; then
    printf 'fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n' >"$dir/data/fast.conf"
  else
    rm -f "$dir/data/fast.conf"
  fi
  give_to_owner "$dir/data"
  local port
  port="$(launch "$dir")"
  write_secret "$dir/primary.url" "$(url_for "$dir" "$port" postgres)"
}

cmd_start_replica() {
  [ $# -eq 2 ] || usage
  local dir replica
  dir="$(folder "$1")"
  replica="$(folder "$2")"
  [ -f "$dir/primary.url" ] || die "no primary in $dir (pg-cluster.sh start first)"
  running "$dir" || die "the primary in $dir is not running"
  if [ "$AS_ROOT" = 1 ]; then chown postgres:postgres "$replica"; fi
  check_reachable "$replica"
  if [ -f "$replica/data/PG_VERSION" ] && running "$replica"; then
    die "a PostgreSQL already runs in $replica"
  fi
  rm -rf "$replica/data" "$replica/socket"
  mkdir -p "$replica/data" "$replica/socket"
  chmod 700 "$replica/data"
  cp "$dir/password" "$replica/password"
  chmod 600 "$replica/password"
  give_to_owner "$replica/data" "$replica/socket"
  local primary_port
  primary_port="$(port_of "$dir")"
  # pg_basebackup and then the standby read the password from a password
  # file only the data's owner can read.
  local passfile="$replica/socket/.pgpass"
  (umask 077 && printf '127.0.0.1:%s:*:kavrona:%s\n' "$primary_port" "$(cat "$dir/password")" >"$passfile")
  give_to_owner "$passfile"
  # A copy of a --fast primary need not wait for the disk either.
  local sync=()
  [ -f "$dir/data/fast.conf" ] && sync=(--no-sync)
  if ! as_owner env PGPASSFILE="$passfile" pg_basebackup -h 127.0.0.1 -p "$primary_port" -U kavrona \
      -D "$replica/data" -R -X stream -c fast "${sync[@]}" >"$replica/basebackup.log" 2>&1; then
    rm -f "$passfile"
    echo "pg-cluster: pg_basebackup from $dir failed:" >&2
    tail -n 20 "$replica/basebackup.log" >&2
    exit 1
  fi
  rm -f "$replica/data/instance.conf"
  local port
  port="$(launch "$replica")"
  write_secret "$replica/replica.url" "$(url_for "$replica" "$port" postgres)"
}

cmd_stop() {
  [ $# -eq 1 ] || usage
  local dir
  dir="$(folder "$1")"
  if [ -f "$dir/data/PG_VERSION" ] && running "$dir"; then
    as_owner pg_ctl -D "$dir/data" -w -t 60 stop -m fast >/dev/null ||
      die "PostgreSQL in $dir did not stop"
  fi
}

cmd_restart() {
  [ $# -eq 1 ] || usage
  local dir
  dir="$(folder "$1")"
  [ -f "$dir/data/PG_VERSION" ] || die "no PostgreSQL in $dir"
  if ! as_owner pg_ctl -D "$dir/data" -w -t 60 -l "$dir/log" restart -m fast >/dev/null 2>&1; then
    echo "pg-cluster: PostgreSQL in $dir did not restart; the end of its log:" >&2
    tail -n 20 "$dir/log" >&2
    exit 1
  fi
}

cmd_createdb() {
  [ $# -eq 2 ] || usage
  local dir name
  dir="$(folder "$1")"
  name="$2"
  [[ "$name" =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "a database name is lower-case letters, digits and _: $name"
  [ -f "$dir/primary.url" ] || die "no primary in $dir (pg-cluster.sh start first)"
  local port
  port="$(port_of "$dir")"
  PGPASSWORD="$(cat "$dir/password")" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U kavrona -d postgres \
    -c "CREATE DATABASE $name" >/dev/null || die "cannot make the database $name in $dir"
  url_for "$dir" "$port" "$name"
}

[ $# -ge 1 ] || usage
command="$1"
shift
case "$command" in
  start) cmd_start "$@" ;;
  start-replica) cmd_start_replica "$@" ;;
  stop) cmd_stop "$@" ;;
  restart) cmd_restart "$@" ;;
  createdb) cmd_createdb "$@" ;;
  *) usage ;;
esac
