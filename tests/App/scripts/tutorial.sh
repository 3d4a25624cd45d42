#!/bin/sh
# From a new profile: the tutorial script, then the profile's guide index must equal the number
# of guide records, and a second start must show no guide.
set -e
varkoss="$1"
scripts="$2"
data="$3"
assets="$4"
rm -rf "$data"
"$varkoss" --headless --seed 7 --data-dir "$data" --ui-script "$scripts/tutorial.json"
records=$(grep -c '"type": *[0-9]' "$assets/Setting/GuideSetting.json")
index=$("$varkoss" profile dump --data-dir "$data" | sed -n 's/.*"curGuideIndex": *\([0-9]*\).*/\1/p')
if [ "$index" != "$records" ]; then
  echo "curGuideIndex is $index, the guide has $records records" >&2
  exit 1
fi
echo "curGuideIndex $index of $records"
"$varkoss" --headless --seed 7 --data-dir "$data" --ui-script "$scripts/no_guide.json"
