#!/bin/bash
# Soak of the link: qx4-sim streaming at the full link rate (3840 frames/s) into "qx4 record"
# for a long run; fails when the program decoded fewer frames than the simulator sent.
# Not part of the test suite (it takes ten minutes by default).
#   autotests/link/soak.sh [BIN_DIR] [SECONDS] [DEVICE_TYPE]
set -euo pipefail
bin=${1:-build/bin}
secs=${2:-600}
type=${3:-1}
tmp=$(mktemp -d)
sim=
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/tests"
printf '[main]\nmaxensayo=%d\npath=%s\n' $((secs * 220)) "$tmp/tests" > "$tmp/qx4.ini"
"$bin/qx4-sim" --type "$type" --rate full < /dev/null > "$tmp/sim.out" 2> "$tmp/sim.err" &
sim=$!
for _ in $(seq 100); do
    [ -s "$tmp/sim.out" ] && break
    sleep 0.1
done
dev=$(head -n 1 "$tmp/sim.out")
[ -n "$dev" ] || { echo "soak: the simulator printed no device" >&2; exit 1; }

rc=0
"$bin/qx4" --settings "$tmp/qx4.ini" --data "$bin" --port "$dev" record --seconds "$secs" \
    > "$tmp/rec.out" 2> "$tmp/rec.err" || rc=$?
kill -INT "$sim"
wait "$sim" || true
sim=

report=$(tail -n 1 "$tmp/sim.out")
sent=$(python3 -c 'import json,sys; r=json.loads(sys.argv[1]); print(sum(r["frames_sent"].values()))' "$report")
decoded=$(sed -n 's/^qx4 record: \([0-9]*\) frames decoded.*/\1/p' "$tmp/rec.err")
seconds=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["stream_seconds"])' "$report")
cat "$tmp/rec.err" | grep -v XDG_RUNTIME_DIR >&2 || true
echo "soak: type $type, ${seconds} s streamed, $sent frames sent, ${decoded:-none} decoded (qx4 record exit $rc)"
[ "${decoded:-0}" = "$sent" ] || { echo "soak: FRAMES LOST" >&2; exit 1; }
echo "soak: no frame lost"
