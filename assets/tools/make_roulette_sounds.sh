#!/usr/bin/env bash
# Generates the Roulette table's sounds: the croupier calling each of the 37
# numbers (espeak-ng), the click, payout, chip and closing-seconds effects and
# the music loop (sox). Everything is made from scratch by these tools with
# fixed settings, so two runs give the same bytes and the repository carries
# no binary audio.
#
# Usage: make_roulette_sounds.sh OUTDIR
#
# Output (OGG Vorbis, or WAV when this sox cannot write Vorbis), the clip list
# of Roullate_SoundManager (index = effect number):
#   rl_sfx_0 .. rl_sfx_36   the name of each number, effect n for number n
#   rl_sfx_37               the ball dropping into a pocket (the game does not
#                           play effect 37; it keeps the list without a hole)
#   rl_sfx_38               click (bet spots, the leave dialog)
#   rl_sfx_39               payout, and the online-users button
#   rl_sfx_40               one chip placed (plays overlapping)
#   rl_sfx_41               closing seconds (the betting countdown below 6 s)
#   rl_music                the table's music, a 32 s loop
set -euo pipefail

out=${1:?usage: make_roulette_sounds.sh OUTDIR}

for tool in sox espeak-ng; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make_roulette_sounds.sh: $tool is not installed; run: apt-get install sox libsox-fmt-all espeak-ng" >&2
    exit 1
  fi
done
ext=ogg
if ! sox -h 2>/dev/null | grep -qiw vorbis; then
  echo "make_roulette_sounds.sh: this sox cannot write Vorbis, writing WAV files instead" >&2
  ext=wav
fi

mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

SR=44100
# -R: repeatable noise and dither, so two runs give identical files.
sx() { sox -R -V1 "$@"; }
gen() { sx -r $SR -n -c 1 "$@"; }   # gen OUT.wav synth ... : synthesise from nothing

# place OUT TOTAL "T1 T2 ..." FILE: copies of FILE starting at the given times.
place() {
  local o=$1 total=$2 times=$3 f=$4
  local -a del=() ch=()
  local t
  for t in $times; do del+=("$t"); ch+=(1); done
  sx "$f" "$tmp/place_in.wav" remix ${ch[*]}
  sx "$tmp/place_in.wav" "$o" delay "${del[@]}" remix - pad 0 "$total" trim 0 "$total"
}

# encode NAME IN.wav: the clip NAME in the output folder.
encode() {
  sx "$2" -C 5 "$tmp/final.$ext" 2>/dev/null || sx "$2" "$tmp/final.$ext"
  mv -f "$tmp/final.$ext" "$out/$1.$ext"
}

# mixdown NAME PEAK_DB EFFECTS... -- F1 V1 F2 V2 ...: the files mixed at their
# volumes, the effects applied, the peak brought to PEAK_DB, encoded.
mixdown() {
  local o=$1 peak=$2; shift 2
  local -a fx=()
  while [[ $1 != -- ]]; do fx+=("$1"); shift; done
  shift
  local -a in=()
  while (($#)); do in+=(-v "$2" "$1"); shift 2; done
  if ((${#in[@]} == 3)); then
    sx "${in[@]}" "$tmp/mix.wav" "${fx[@]}" gain -n "$peak"
  else
    sx -m "${in[@]}" "$tmp/mix.wav" "${fx[@]}" gain -n "$peak"
  fi
  encode "$o" "$tmp/mix.wav"
}

########################################################################
# The croupier: one clip per number, effect n for number n. espeak-ng's
# announcer variant, slowed a little and lowered, then warmed (the band a
# table microphone hears), evened out and placed in a small hall. Every clip
# starts 40 ms in and is peak-normalised, so the calls sit at one level.
########################################################################
NUMBER_WORDS=(zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen
  sixteen seventeen eighteen nineteen twenty "twenty one" "twenty two" "twenty three" "twenty four"
  "twenty five" "twenty six" "twenty seven" "twenty eight" "twenty nine" thirty "thirty one" "thirty two"
  "thirty three" "thirty four" "thirty five" "thirty six")
for n in "${!NUMBER_WORDS[@]}"; do
  espeak-ng -v en-gb-x-rp+announcer -s 128 -p 38 -a 170 -g 2 -w "$tmp/call_raw.wav" "${NUMBER_WORDS[$n]}!"
  sx "$tmp/call_raw.wav" -r $SR -c 1 "$tmp/call.wav" highpass 110 lowpass 7200 equalizer 2600 1.2q +3 \
    compand 0.01,0.25 -60,-60,-30,-18,-10,-8,0,-4 -2 reverb 22 40 45 pad 0.04 0.3 gain -n -1.5
  encode "rl_sfx_$n" "$tmp/call.wav"
done

########################################################################
# Effects
########################################################################

# A small hard ball: a bright tick with a short ring.
gen "$tmp/tick1.wav" synth 0.03 sine 3900 sine 6100 whitenoise remix 1v0.5,2v0.3,3v0.25 highpass 1500 \
  fade q 0.0005 0.03 0.028
gen "$tmp/tick2.wav" synth 0.025 sine 4500 sine 7000 whitenoise remix 1v0.45,2v0.3,3v0.25 highpass 1500 \
  fade q 0.0005 0.025 0.023
# rl_sfx_37: the ball hopping over the frets and into a pocket.
place "$tmp/drop_a.wav" 0.7 "0 0.11 0.2 0.27 0.32" "$tmp/tick1.wav"
place "$tmp/drop_b.wav" 0.7 "0.05 0.16 0.24 0.3 0.35" "$tmp/tick2.wav"
gen "$tmp/drop_thud.wav" synth 0.12 sine 520:300 fade q 0.002 0.12 0.1
place "$tmp/drop_c.wav" 0.7 "0.38" "$tmp/drop_thud.wav"
mixdown rl_sfx_37 -3 reverb 20 50 40 -- "$tmp/drop_a.wav" 0.8 "$tmp/drop_b.wav" 0.6 "$tmp/drop_c.wav" 0.5

# rl_sfx_38: click. A noise tick for the edge and a wooden blip for the body.
gen "$tmp/click_n.wav" synth 0.012 whitenoise highpass 3000 fade q 0.001 0.012 0.010
gen "$tmp/click_t.wav" synth 0.05 sine 1700 fade q 0.001 0.05 0.045
gen "$tmp/click_b.wav" synth 0.035 sine 700 fade q 0.001 0.035 0.03
mixdown rl_sfx_38 -5 -- "$tmp/click_n.wav" 0.5 "$tmp/click_t.wav" 0.6 "$tmp/click_b.wav" 0.45

# Clay chips knocking together: short, bright, woody.
gen "$tmp/clack1.wav" synth 0.05 sine 2250 sine 3600 sine 5150 whitenoise \
  remix 1v0.5,2v0.35,3v0.2,4v0.15 highpass 900 fade q 0.0005 0.05 0.048
gen "$tmp/clack2.wav" synth 0.045 sine 2750 sine 4300 sine 6100 whitenoise \
  remix 1v0.5,2v0.3,3v0.2,4v0.15 highpass 900 fade q 0.0005 0.045 0.043
gen "$tmp/clack3.wav" synth 0.05 sine 1950 sine 3250 sine 4700 whitenoise \
  remix 1v0.5,2v0.35,3v0.2,4v0.12 highpass 900 fade q 0.0005 0.05 0.048
gen "$tmp/ting.wav" synth 0.8 sine 2349 sine 4810 sine 7150 remix 1v0.6,2v0.3,3v0.15 fade q 0.002 0.8 0.78

# rl_sfx_39: payout, the croupier's rake gathering chips and a bell of the win.
place "$tmp/pay_1.wav" 1.5 "0 0.06 0.17 0.25 0.38 0.5 0.6 0.74 0.9 1.02" "$tmp/clack1.wav"
place "$tmp/pay_2.wav" 1.5 "0.03 0.11 0.21 0.31 0.44 0.55 0.68 0.82 0.97" "$tmp/clack2.wav"
place "$tmp/pay_3.wav" 1.5 "0.08 0.14 0.28 0.35 0.47 0.63 0.71 0.86" "$tmp/clack3.wav"
gen "$tmp/bell_a.wav" synth 1.2 pluck E6 pluck G#6 pluck B6 delay 0 0.09 0.18 remix 1v0.6,2v0.55,3v0.6 \
  fade q 0.002 1.2 0.6
mixdown rl_sfx_39 -2 reverb 25 50 50 fade t 0 1.5 0.3 -- \
  "$tmp/pay_1.wav" 0.75 "$tmp/pay_2.wav" 0.65 "$tmp/pay_3.wav" 0.65 "$tmp/bell_a.wav" 0.35 "$tmp/ting.wav" 0.2

# rl_sfx_40: one chip set down on the felt: a clack, the chip settling, a
# soft thud of the cloth.
place "$tmp/chip_a.wav" 0.22 "0" "$tmp/clack2.wav"
place "$tmp/chip_b.wav" 0.22 "0.06" "$tmp/clack3.wav"
gen "$tmp/chip_thud.wav" synth 0.05 sine 260:170 fade q 0.001 0.05 0.045
mixdown rl_sfx_40 -2 -- "$tmp/chip_a.wav" 1 "$tmp/chip_b.wav" 0.4 "$tmp/chip_thud.wav" 0.45

# rl_sfx_41: closing seconds. It starts when 5 s are left and the game stops
# it at 0: a wood-block tick every second, the last three with a rising beep,
# "3", "2", "1".
gen "$tmp/wood.wav" synth 0.045 sine 1400 whitenoise remix 1v0.7,2v0.3 bandpass 1400 2q fade q 0.001 0.045 0.04
gen "$tmp/beep1.wav" synth 0.16 square 784 lowpass 3000 fade q 0.005 0.16 0.08
gen "$tmp/beep2.wav" synth 0.16 square 880 lowpass 3000 fade q 0.005 0.16 0.08
gen "$tmp/beep3.wav" synth 0.45 square 1175 lowpass 3500 tremolo 12 30 fade q 0.005 0.45 0.3
place "$tmp/cd_t.wav" 5.0 "0 1 2 3 4" "$tmp/wood.wav"
place "$tmp/cd_1.wav" 5.0 "2.02" "$tmp/beep1.wav"
place "$tmp/cd_2.wav" 5.0 "3.02" "$tmp/beep2.wav"
place "$tmp/cd_3.wav" 5.0 "4.02" "$tmp/beep3.wav"
mixdown rl_sfx_41 -3 reverb 15 50 30 -- "$tmp/cd_t.wav" 0.9 "$tmp/cd_1.wav" 0.45 "$tmp/cd_2.wav" 0.45 \
  "$tmp/cd_3.wav" 0.5

########################################################################
# Music: a 32 s loop at 120 bpm (16 bars of 2 s) in A minor, a quiet
# late-evening lounge under the table's sounds: a plucked guitar pattern,
# a soft organ pad, an upright-like bass and brushes. The last bar turns
# back to the first chord, and everything that rings past the end is
# folded onto the start, so the loop has no seam.
########################################################################
PC_A=(C C# D D# E F F# G G# A A# B)
midi() {  # midi NOTE: the note's semitones from A4, for sox's "%" pitch
  local name=${1%[0-9]} oct=${1: -1} i
  for i in "${!PC_A[@]}"; do [[ ${PC_A[$i]} == "$name" ]] && break; done
  echo $((i - 9 + 12 * (oct - 4)))
}
CHORDS=("A3 C4 E4 G4" "D4 F4 A4 C5" "G3 B3 D4 F4" "C4 E4 G4 B4"
        "F3 A3 C4 E4" "B3 D4 F4 A4" "E3 G#3 B3 D4" "E3 G#3 B3 D4")
BASS=(A2 D2 G2 C2 F2 B2 E2 E2)
bars=()
for b in $(seq 0 15); do
  c=${CHORDS[$((b % 8))]}
  read -r n0 n1 n2 n3 <<<"$c"
  r=${BASS[$((b % 8))]}
  # Guitar: a syncopated pattern of the chord tones on the eighths.
  seq=("$n0" "$n2" "$n1" "$n3" "$n2" "$n0" "$n3" "$n1")
  spec=() del=() mix=()
  k=0
  for i in 0 1 3 4 6 7; do
    spec+=(pluck "%$(midi "${seq[$i]}")")
    del+=("$(awk -v i="$i" 'BEGIN{printf "%.3f", i * 0.25}')")
    k=$((k + 1))
    mix+=("${k}v$( ((i % 2)) && echo 0.55 || echo 0.8)")
  done
  (IFS=,; gen "$tmp/gt_$b.wav" synth 1.4 "${spec[@]}" delay "${del[@]}" remix "${mix[*]}" lowpass 3800 \
    fade q 0.002 -0 0.3)
  # Pad: the chord on soft organ-like partials, swelling in and out.
  gen "$tmp/pad_$b.wav" synth 2.5 sine "%$(midi "$n0")" sine "%$(midi "$n1")" triangle "%$(midi "$n2")" \
    sine "%$(midi "$n3")" remix 1v0.3,2v0.22,3v0.12,4v0.2 lowpass 1200 tremolo 5 12 fade q 0.4 2.5 0.7
  # Bass: root on 1, fifth on the "and" of 2, root again on 3.
  gen "$tmp/bs_$b.wav" synth 1.6 pluck "%$(midi "$r")" pluck "%$(( $(midi "$r") + 7 ))" pluck "%$(midi "$r")" \
    delay 0 0.75 1.0 remix 1v0.9,2v0.6,3v0.7 lowpass 650 bass +4 fade q 0.003 -0 0.25
  # Brushes: a swish on 2 and 4, a soft tap on the off-beats.
  gen "$tmp/sw.wav" synth 0.2 pinknoise bandpass 2800 0.7q fade q 0.02 0.2 0.15
  gen "$tmp/tap.wav" synth 0.04 whitenoise highpass 5000 fade q 0.002 0.04 0.035
  place "$tmp/d1_$b.wav" 2.3 "0.5 1.5" "$tmp/sw.wav"
  place "$tmp/d2_$b.wav" 2.3 "0.25 0.75 1.25 1.75" "$tmp/tap.wav"
  sx -m -v 0.45 "$tmp/gt_$b.wav" -v 0.3 "$tmp/pad_$b.wav" -v 0.5 "$tmp/bs_$b.wav" -v 0.25 "$tmp/d1_$b.wav" \
    -v 0.1 "$tmp/d2_$b.wav" "$tmp/bar_$b.wav"
  bars+=("$tmp/bar_$b.wav")
done
# Every bar at its place in the 32 s, and what rings past the end folded back.
del=()
for b in "${!bars[@]}"; do del+=($((b * 2))); done
sx -M "${bars[@]}" "$tmp/all.wav" delay "${del[@]}" remix -
sx "$tmp/all.wav" "$tmp/head.wav" trim 0 32
sx "$tmp/all.wav" "$tmp/tail.wav" trim 32
sx -m -v 1 "$tmp/head.wav" -v 1 "$tmp/tail.wav" "$tmp/loop1.wav" trim 0 32
# The reverb runs over two passes and the second is kept, so the start
# already carries the tail of the end.
sx "$tmp/loop1.wav" "$tmp/loop2.wav" repeat 1 lowpass 9000 reverb 35 50 60 20 trim 32 32 gain -n -3
encode rl_music "$tmp/loop2.wav"

echo "make_roulette_sounds.sh: wrote $(ls "$out" | grep -c "^rl_.*\.$ext$") sounds to $out"
