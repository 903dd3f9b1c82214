#!/bin/sh
# Plays the game online against a backend of its own: starts kavrona-server on
# a free loopback port with its data in the player's data folder, starts the
# game pointed at it, and stops the server when the game exits.
#
#   scripts/play-online.sh BUILD_DIR [GAME OPTIONS...]
#
# The player's data folder is the game's own (or the one --data-dir names);
# the server keeps its database in its "server" folder. Without a server
# binary the game plays offline.
set -eu

build=${1:?usage: play-online.sh BUILD_DIR [GAME OPTIONS...]}
shift
game="$build/kavrona"
server="$build/kavrona-server"

# The folder the game saves in: --data-dir when given, else SDL's for the game.
data="${XDG_DATA_HOME:-$HOME/.local/share}/Kavrona/Kavrona"
previous=""
for arg in "$@"; do
    case "$arg" in
        --data-dir=*) data=${arg#--data-dir=} ;;
        *) [ "$previous" = "--data-dir" ] && data=$arg ;;
    esac
    previous=$arg
done

if [ ! -x "$server" ]; then
    echo "play-online: no $server; playing offline" >&2
    exec "$game" "$@"
fi

mkdir -p "$data/server"
log="$data/server/server.log"
fifo=$(mktemp -u "${TMPDIR:-/tmp}/kavrona-server.XXXXXX")
mkfifo "$fifo"
"$server" --data-dir "$data/server" --port 0 >"$fifo" 2>>"$log" &
pid=$!
stop() {
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$fifo"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Its first line says where it listens; the rest of its output goes to the log.
url=""
exec 3<"$fifo"
if read -r first <&3; then
    url=$(printf '%s\n' "$first" | sed -n 's|^listening on \(http://127\.0\.0\.1:[0-9][0-9]*\)$|\1|p')
fi
cat <&3 >>"$log" &
exec 3<&-
if [ -z "$url" ]; then
    echo "play-online: kavrona-server did not start (see $log); playing offline" >&2
    "$game" "$@"
    exit $?
fi
echo "play-online: kavrona-server at $url, data in $data/server" >&2
status=0
"$game" --backend "$url" "$@" || status=$?
exit $status
