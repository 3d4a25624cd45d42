#!/bin/sh
# Plays one UI script twice headless with one seed on two new profiles: the summary lines (but
# for the wall time) and the pictures must be the same. The profiles have done the tutorial.
set -e
varkoss="$1"
script="$2"
out="$3"
rm -rf "$out" && mkdir -p "$out"
for run in a b; do
  sh "$(dirname "$0")/guide_done.sh" "$varkoss" "$out/data-$run"
  sed "s|SHOT|$out/$run.png|" "$script" >"$out/$run.json"
  "$varkoss" --headless --seed 9 --size 640x360 --data-dir "$out/data-$run" --ui-script "$out/$run.json" \
    | sed 's/,"wallSeconds":[^}]*//' >"$out/$run.line"
done
cmp "$out/a.line" "$out/b.line"
cmp "$out/a.png" "$out/b.png"
cat "$out/a.line"
