#!/usr/bin/env bash
# Writes FONT cut down to the characters the client's six languages and its
# own labels use, keeping every shaping rule for them (HarfBuzz's own
# subsetter, so conjuncts, matras and Arabic joining forms stay whole).
#   assets/tools/subset_font.sh IN.ttf OUT.ttf
# Without hb-subset (Debian's libharfbuzz-bin) the font is copied whole.
set -euo pipefail
in=$1
out=$2
mkdir -p "$(dirname "$out")"
if ! command -v hb-subset >/dev/null; then
  echo "subset_font: hb-subset missing, copying $(basename "$in") whole" >&2
  cp "$in" "$out"
  exit 0
fi
# Basic Latin and Latin-1 (names, amounts, English) with its ligatures,
# general punctuation, the rupee and other currency signs, arrows and shapes
# the labels use;
# Devanagari (Hindi, Marathi, Nepali) with its extensions and Vedic signs;
# Bengali; Telugu; Arabic with its supplement and presentation forms (Urdu);
# joiners and the dotted circle the shaper shows for a lone mark. Hinting
# goes: the client renders with light hinting, which does not read it.
ranges="20-7E,A0-17F,FB00-FB06,2B0-2FF,300-36F,2000-206F,20A0-20CF,2100-214F,2190-21FF,2200-22FF,25A0-25FF,2600-26FF,2713-2714"
ranges="$ranges,900-97F,A8E0-A8FF,1CD0-1CFF,980-9FF,C00-C7F"
ranges="$ranges,600-6FF,750-77F,8A0-8FF,FB50-FDFF,FE70-FEFF,200C-200F,25CC,FEFF,FFFD"
tmp="$out.tmp.$$"
hb-subset --unicodes="$ranges" --layout-features='*' --name-IDs='*' --no-hinting --output-file="$tmp" "$in"
mv "$tmp" "$out"
