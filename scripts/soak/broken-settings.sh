#!/usr/bin/env bash
# Every settings file truncated, emptied, replaced by random bytes and removed, each with a
# headless run and a sim battle: no crash and no sanitizer report; where the game cannot run,
# exit 2 with one line. Not part of scripts/test (it takes minutes).
#   scripts/soak/broken-settings.sh [BUILD_DIR]   (default build/asan)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/asan}
game=$build/src/App/varkoss
work=$(mktemp -d /tmp/varkoss-soak-settings.XXXXXX)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

one() { # file mutation run
    local file=$1 how=$2 run=$3 case=$work/$(echo "$1-$2-$3" | tr '/' '_')
    mkdir -p "$case"
    cp -r "$root/assets" "$case/assets"
    local target=$case/assets/$file
    case $how in
    truncate) head -c $(($(stat -c %s "$target") / 2)) "$target" >"$target.cut" && mv "$target.cut" "$target" ;;
    empty) : >"$target" ;;
    random) head -c 4096 /dev/urandom >"$target" ;;
    remove) rm -f "$target" ;;
    esac
    local args
    if [ "$run" = headless ]; then args=(--headless --frames 300 --seed 1); else args=(sim --level 1 --seed 1); fi
    VARKOSS_ASSETS=$case/assets VARKOSS_LOG_LEVEL=2 timeout 300 "$game" "${args[@]}" --data-dir "$case/data" \
        >"$case/out" 2>"$case/err"
    local code=$?
    local verdict=ok
    if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$case/err"; then verdict=SANITIZER
    elif [ $code -ge 124 ]; then verdict="CRASH($code)"
    elif [ $code -eq 2 ]; then
        [ "$(grep -c . "$case/err")" -eq 1 ] && verdict=stop2 || verdict="STOP2-LINES($(grep -c . "$case/err"))"
    elif [ $code -ne 0 ]; then verdict="EXIT($code)"
    fi
    printf '%-32s %-8s %-8s %-14s %s\n' "$file" "$how" "$run" "$verdict" "$(head -c 160 "$case/err" | head -1)"
    [ "$verdict" = ok ] || [ "$verdict" = stop2 ] && rm -rf "$case"
}
export -f one
export root game work

cd "$root/assets"
files=$(find Setting Settings Asset/Setting -name '*.json' | sort)
for f in $files; do for how in truncate empty random remove; do for run in headless sim; do
    echo "$f $how $run"
done; done; done | xargs -P "${JOBS:-5}" -n 3 bash -c 'one "$@"' _ | sort >"$work/report"
cat "$work/report"
echo "cases: $(wc -l <"$work/report")  clean: $(grep -c ' ok ' "$work/report")  stopped with one line: $(grep -c ' stop2 ' "$work/report")  bad: $(grep -vcE ' (ok|stop2) ' "$work/report")"
