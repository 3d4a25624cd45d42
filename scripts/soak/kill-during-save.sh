#!/usr/bin/env bash
# Kills `varkoss sim --data-dir` with SIGKILL at random moments while another connection takes
# and releases exclusive locks on the store. After every round the saved profile must be the
# one before the round or a later one (never a new default, never unreadable) and the database
# must pass its integrity check. Not part of scripts/test (it takes many minutes).
#   scripts/soak/kill-during-save.sh [ROUNDS] [BUILD_DIR]   (defaults 300, build/asan)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-300}
build=${2:-$root/build/asan}
game=$build/src/App/varkoss
data=$(mktemp -d /tmp/varkoss-soak-kill.XXXXXX)
export VARKOSS_ASSETS=$root/assets VARKOSS_LOG_LEVEL=2 ASAN_OPTIONS=detect_leaks=0
holder_pid=
cleanup() { [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$data"; }
trap cleanup EXIT

"$game" sim --level 1 --seed 1 --data-dir "$data" >/dev/null 2>&1 || { echo "first sim failed"; exit 1; }

# Another program on the store: now a plain exclusive transaction (writers wait), now exclusive
# locking (readers wait too), held up to 2 s, released, again.
python3 - "$data/prefs.db" <<'PY' &
import random, sqlite3, sys, time
db = sys.argv[1]
while True:
    try:
        c = sqlite3.connect(db, timeout=0.5, isolation_level=None)
        if random.random() < 0.5: c.execute("PRAGMA locking_mode=EXCLUSIVE")
        c.execute("BEGIN EXCLUSIVE")
        c.execute("SELECT count(*) FROM prefs").fetchall()
        time.sleep(random.uniform(0, 2.0))
        c.execute("ROLLBACK")
        c.close()
    except sqlite3.OperationalError:
        pass
    time.sleep(random.uniform(0, 0.3))
PY
holder_pid=$!

dump() { # prints the profile JSON once the store can be read
    for _ in $(seq 60); do
        if out=$("$game" profile dump --data-dir "$data" 2>"$data/dump.err"); then echo "$out"; return 0; fi
        grep -q "could not be read" "$data/dump.err" && { cat "$data/dump.err" >&2; return 2; }
        sleep 0.2
    done
    return 1
}
field() { python3 -c "import json,sys; print(json.loads(sys.stdin.read())['$1'])"; }

before=$(dump) || { echo "cannot dump the first profile"; exit 1; }
killed=0 finished=0 refused=0 changed=0 bad=0
for round in $(seq "$rounds"); do
    "$game" sim --level 1 --seed "$round" --data-dir "$data" >/dev/null 2>"$data/sim.err" &
    sim=$!
    sleep "$(python3 -c "import random; print(random.uniform(0.02, 5.0))")"
    if kill -9 "$sim" 2>/dev/null; then
        wait "$sim" 2>/dev/null
        killed=$((killed + 1))
    else
        wait "$sim"
        code=$?
        [ $code -eq 0 ] && finished=$((finished + 1)) || refused=$((refused + 1))
    fi
    after=$(dump)
    code=$?
    integrity=$(python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1], timeout=10); print(c.execute('PRAGMA integrity_check').fetchone()[0])" "$data/prefs.db" 2>&1)
    kept=$(python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1], timeout=10); print(c.execute(\"SELECT count(*) FROM prefs WHERE key LIKE 'Player.unreadable.%'\").fetchone()[0])" "$data/prefs.db" 2>&1)
    gold_before=$(echo "$before" | field gold)
    if [ $code -ne 0 ] || [ "$integrity" != ok ] || [ "$kept" != 0 ]; then
        bad=$((bad + 1)); echo "round $round: dump $code, integrity $integrity, kept aside $kept"
    else
        gold_after=$(echo "$after" | field gold)
        if [ "$gold_after" -lt "$gold_before" ] || [ "$gold_after" -eq 0 ]; then
            bad=$((bad + 1)); echo "round $round: gold went from $gold_before to $gold_after"
        fi
        [ "$after" != "$before" ] && changed=$((changed + 1))
        before=$after
    fi
done
echo "rounds: $rounds  killed: $killed  finished: $finished  refused (store held): $refused  profile advanced: $changed  bad: $bad  final gold: $(echo "$before" | field gold)"
[ $bad -eq 0 ]
