#!/bin/sh
# A new profile that has finished the tutorial, for the scripts that start in the lobby.
set -e
varkoss="$1"
data="$2"
rm -rf "$data" && mkdir -p "$data"
"$varkoss" profile dump --data-dir "$data" | sed 's/"curGuideIndex": *[0-9]*/"curGuideIndex": 1000/' >"$data/done.json"
"$varkoss" profile load "$data/done.json" --data-dir "$data" >/dev/null
rm "$data/done.json"
