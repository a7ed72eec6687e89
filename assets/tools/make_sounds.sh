#!/usr/bin/env bash
# Generates the client's sound effects and music loops with sox (and espeak-ng
# for the voiced layer of the roars). Everything is synthesised from scratch,
# so the output is the same on every machine and the repository carries no
# binary audio.
#
# Usage: make_sounds.sh OUTDIR
#
# Output (OGG Vorbis, or WAV when this sox cannot write Vorbis):
#   click, coin, success, lobby_music         lobby SoundManager
#   dt_sfx_0 .. dt_sfx_7, dt_music            Dragon Tiger DT_SoundManager
#   slot_sfx_0 .. slot_sfx_3, slot_music      Slots Slot_SoundManager
#   crash_sfx_0 .. crash_sfx_2, crash_music   Crash Crash_SoundManager
# Running it again rewrites the same files with the same content (sox -R).
set -euo pipefail

out=${1:?usage: make_sounds.sh OUTDIR}

if ! command -v sox >/dev/null 2>&1; then
  echo "make_sounds.sh: sox is not installed; run: apt-get install sox libsox-fmt-all espeak-ng" >&2
  exit 1
fi
ext=ogg
if ! sox -h 2>/dev/null | grep -qiw vorbis; then
  echo "make_sounds.sh: this sox cannot write Vorbis, writing WAV files instead" >&2
  ext=wav
fi
have_espeak=0
if command -v espeak-ng >/dev/null 2>&1; then
  have_espeak=1
else
  echo "make_sounds.sh: espeak-ng not found, roars are made from synthesis only" >&2
fi

mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

SR=44100
BAR=2         # both loops: 120 bpm, a 4/4 bar is 2 s
EIGHTH=250    # ms
# -R: repeatable noise and dither, so two runs give identical files.
sx() { sox -R -V1 "$@"; }
gen() { sx -r $SR -n -c 1 "$@"; }   # gen OUT.wav synth ... : synthesise from nothing

# Pitch of a note name as sox's "%semitones from A4": C4 -> %-9, A#3 -> %-11.
declare -A PC=([C]=-9 [C#]=-8 [Db]=-8 [D]=-7 [D#]=-6 [Eb]=-6 [E]=-5 [F]=-4 [F#]=-3
               [Gb]=-3 [G]=-2 [G#]=-1 [Ab]=-1 [A]=0 [A#]=1 [Bb]=1 [B]=2)
st() {  # semitone number of a note name
  local name=${1%[0-9]} oct=${1: -1}
  echo $(( PC[$name] + 12 * (oct - 4) ))
}
p() { echo "%$(st "$1")"; }
ms() { printf -v "$1" '%d.%03d' $(($2 / 1000)) $(($2 % 1000)); }  # ms VAR MILLIS -> seconds text

# notes OUT LEN TYPE STEP_MS "N1 N2 -" [VOLS [EFFECT...]]: one synth voice per
# note, each delayed by its slot * STEP_MS ("-" is a rest), mixed to mono
# with the given volumes, then the effects. LEN is how long each note rings.
notes() {
  local o=$1 len=$2 type=$3 step=$4 seq=$5 vols=${6:-}
  shift $(($# < 6 ? $# : 6))
  local -a spec=() del=() mix=() vv=()
  read -r -a vv <<<"$vols"
  local i=0 k=0 n d
  for n in $seq; do
    if [[ $n != - ]]; then
      spec+=("$type" "%$(( PC[${n%[0-9]}] + 12 * (${n: -1} - 4) ))")
      ms d $((i * step))
      del+=("$d")
      k=$((k + 1))
      mix+=("${k}v${vv[$((k - 1))]:-1}")
    fi
    i=$((i + 1))
  done
  local IFS=,
  gen "$o" synth "$len" "${spec[@]}" delay "${del[@]}" remix "${mix[*]}" "$@"
}

# ola OUT STEP TOTAL F1 F2 ...: overlap-adds the files at 0, STEP, 2*STEP ...
# seconds (whole seconds) and folds whatever rings past TOTAL back onto the
# start, so the result loops without a seam.
ola() {
  local o=$1 step=$2 total=$3; shift 3
  local -a del=()
  local i
  for ((i = 0; i < $#; i++)); do del+=($((i * step))); done
  if (($# == 1)); then
    sx "$1" "$tmp/ola_all.wav"
  else
    sx -M "$@" "$tmp/ola_all.wav" delay "${del[@]}" remix -
  fi
  if (($(soxi -s "$tmp/ola_all.wav") > total * SR)); then
    sx "$tmp/ola_all.wav" "$tmp/ola_head.wav" trim 0 "$total"
    sx "$tmp/ola_all.wav" "$tmp/ola_tail.wav" trim "$total"
    sx -m -v 1 "$tmp/ola_head.wav" -v 1 "$tmp/ola_tail.wav" "$o" trim 0 "$total"
  else
    sx "$tmp/ola_all.wav" "$o" pad 0 "$total" trim 0 "$total"
  fi
}

# place OUT TOTAL "T1 T2 ..." FILE: copies of FILE starting at the given times.
place() {
  local o=$1 total=$2 times=$3 f=$4
  local -a del=() ch=()
  local t
  for t in $times; do del+=("$t"); ch+=(1); done
  local IFS=' '
  sx "$f" "$tmp/place_in.wav" remix ${ch[*]}
  sx "$tmp/place_in.wav" "$o" delay "${del[@]}" remix - pad 0 "$total" trim 0 "$total"
}

# Every clip is written HEADROOM_DB below its chosen peak: the encoder's
# ringing adds to the peaks, and clips play over the music and over each
# other, so none may reach full scale on its own.
HEADROOM_DB=3

# mixdown OUT PEAK_DB EXTRA_EFFECTS -- F1 V1 F2 V2 ...: mixes files with
# volumes, applies the effects, normalises the peak to PEAK_DB (less the
# headroom) and encodes. The peaks are chosen so the clips sit together at
# one player volume.
mixdown() {
  local o=$1 peak=$2; shift 2
  local -a fx=()
  while [[ $1 != -- ]]; do fx+=("$1"); shift; done
  shift
  local -a in=()
  while (($#)); do in+=(-v "$2" "$1"); shift 2; done
  if ((${#in[@]} == 3)); then
    sx "${in[@]}" "$tmp/mix.wav" "${fx[@]}" gain -n "$peak" gain -$HEADROOM_DB
  else
    sx -m "${in[@]}" "$tmp/mix.wav" "${fx[@]}" gain -n "$peak" gain -$HEADROOM_DB
  fi
  sx "$tmp/mix.wav" -C 5 "$tmp/final.$ext" 2>/dev/null || sx "$tmp/mix.wav" "$tmp/final.$ext"
  mv -f "$tmp/final.$ext" "$out/$o.$ext"
}

# loopdown OUT PEAK_DB LEN EXTRA_EFFECTS -- F1 V1 ...: like mixdown, for a
# music loop of LEN seconds: the effects (reverb) run over two passes and
# the second is kept, so the start already carries the tail of the end.
loopdown() {
  local o=$1 peak=$2 len=$3; shift 3
  local -a fx=()
  while [[ $1 != -- ]]; do fx+=("$1"); shift; done
  shift
  local -a in=()
  while (($#)); do in+=(-v "$2" "$1"); shift 2; done
  sx -m "${in[@]}" "$tmp/loop1.wav"
  sx "$tmp/loop1.wav" "$tmp/loop2.wav" repeat 1 "${fx[@]}" trim "$len" "$len" gain -n "$peak" gain -$HEADROOM_DB
  sx "$tmp/loop2.wav" -C 5 "$tmp/final.$ext" 2>/dev/null || sx "$tmp/loop2.wav" "$tmp/final.$ext"
  mv -f "$tmp/final.$ext" "$out/$o.$ext"
}

########################################################################
# Short effects
########################################################################
effects() {

# click: the lobby's and the games' button click (clip 0 everywhere). A 12 ms
# noise tick gives the edge, a 2.2 kHz blip with a fast decay gives the body.
gen "$tmp/click_n.wav" synth 0.012 whitenoise highpass 3000 fade q 0.001 0.012 0.010
gen "$tmp/click_t.wav" synth 0.045 sine 2200 fade q 0.001 0.045 0.040
gen "$tmp/click_b.wav" synth 0.03 sine 900 fade q 0.001 0.03 0.027
mixdown click -5 -- "$tmp/click_n.wav" 0.5 "$tmp/click_t.wav" 0.6 "$tmp/click_b.wav" 0.4

# One "ting" of a metal coin: slightly inharmonic partials that die out.
gen "$tmp/ting1.wav" synth 0.6 sine 2093 sine 4270 sine 6380 sine 8800 \
  remix 1v0.6,2v0.35,3v0.2,4v0.1 fade q 0.002 0.6 0.58
gen "$tmp/ting2.wav" synth 0.7 sine 2637 sine 5390 sine 8010 \
  remix 1v0.6,2v0.3,3v0.15 fade q 0.002 0.7 0.68
# coin: two coins landing on each other, the second brighter (lobby rewards).
place "$tmp/coin_a.wav" 0.8 "0" "$tmp/ting1.wav"
place "$tmp/coin_b.wav" 0.8 "0.085" "$tmp/ting2.wav"
mixdown coin -3 reverb 15 50 40 -- "$tmp/coin_a.wav" 0.9 "$tmp/coin_b.wav" 0.8

# success: a rising C major arpeggio on a plucked bell, the top note held
# (bonus collected, deposit confirmed and the like).
notes "$tmp/succ_p.wav" 1.4 pluck 90 "C5 E5 G5 C6" "0.7 0.7 0.75 0.9"
notes "$tmp/succ_s2.wav" 1.3 sine 90 "C6 E6 G6 C7" "0.25 0.25 0.3 0.4" fade q 0.005 -0 1.0
mixdown success -3 reverb 35 50 60 fade t 0 1.7 0.4 -- "$tmp/succ_p.wav" 1 "$tmp/succ_s2.wav" 0.6

########################################################################
# Dragon Tiger effects (DT_SoundManager.SFX, index = effect number)
########################################################################

# dt_sfx_0: click, played by every button, the chip choice and the menu.
cp "$out/click.$ext" "$out/dt_sfx_0.$ext"

# A card turning over: an air swish rising into the snap of the card face on
# the felt.
gen "$tmp/swish.wav" synth 0.16 pinknoise highpass 1200 lowpass 7000 fade q 0.06 0.16 0.09
gen "$tmp/snap.wav" synth 0.03 whitenoise bandpass 3500 1q fade q 0.001 0.03 0.028
gen "$tmp/thud.wav" synth 0.06 sine 220:140 fade q 0.002 0.06 0.055
place "$tmp/flip_a.wav" 0.35 "0" "$tmp/swish.wav"
place "$tmp/flip_b.wav" 0.35 "0.13" "$tmp/snap.wav"
place "$tmp/flip_c.wav" 0.35 "0.13" "$tmp/thud.wav"
sx -m -v 0.7 "$tmp/flip_a.wav" -v 1 "$tmp/flip_b.wav" -v 0.6 "$tmp/flip_c.wav" "$tmp/flip.wav"
# dt_sfx_1: cards revealed ("DRAGON_TIGER_START_SPIN"). The dragon card turns
# from 0 to 0.3 s and the tiger card from 0.4 to 0.7 s, so the clip holds two
# flips, each landing as its face shows.
place "$tmp/flips.wav" 0.9 "0 0.4" "$tmp/flip.wav"
mixdown dt_sfx_1 -1 reverb 10 50 30 -- "$tmp/flips.wav" 1

# dt_sfx_2: a card slid across the felt. The game does not play effect 2; it
# is here so the clip list has no hole.
gen "$tmp/slide.wav" synth 0.32 brownnoise highpass 600 lowpass 5000 fade q 0.03 0.32 0.2
mixdown dt_sfx_2 -3 -- "$tmp/slide.wav" 1 "$tmp/snap.wav" 0.5

# Roar material: a sawtooth growl sweeping down, shaken by a fast tremolo
# (the throat's flutter), over filtered noise for breath; espeak-ng adds a
# voiced "raaaah" dropped by an octave and a half for the vowel colour.
roar() {  # roar OUT LEN F_START F_END FLUTTER NOISE_CENTRE PITCH_SHIFT
  local o=$1 len=$2 f1=$3 f2=$4 fl=$5 nc=$6 ps=$7
  gen "$tmp/r_saw.wav" synth "$len" sawtooth "$f1:$f2" sawtooth "$(awk -v a="$f1" 'BEGIN{print a*1.51}'):$(awk -v a="$f2" 'BEGIN{print a*1.49}')" \
    remix 1v0.7,2v0.3 tremolo "$fl" 70 overdrive 25 10 lowpass 1800 bass +6
  gen "$tmp/r_noise.wav" synth "$len" brownnoise bandpass "$nc" 0.8q tremolo "$(awk -v a="$fl" 'BEGIN{print a*0.8}')" 80 overdrive 10
  local -a parts=("$tmp/r_saw.wav" 0.8 "$tmp/r_noise.wav" 0.7)
  if ((have_espeak)); then
    espeak-ng -v en -p 10 -s 70 -a 180 -w "$tmp/r_voice_raw.wav" "rrraaaaaaaww" 2>/dev/null
    sx "$tmp/r_voice_raw.wav" -r $SR -c 1 "$tmp/r_voice.wav" pitch "$ps" overdrive 30 15 tremolo "$fl" 50 \
      pad 0 "$len" trim 0 "$len"
    parts+=("$tmp/r_voice.wav" 0.6)
  fi
  local -a in=()
  set -- "${parts[@]}"
  while (($#)); do in+=(-v "$2" "$1"); shift 2; done
  sx -m "${in[@]}" "$o" fade q 0.12 "$len" "$(awk -v a="$len" 'BEGIN{print a*0.55}')"
}
# dt_sfx_3: dragon roar, deep and long (dragon wins; shown for 1.3 s).
roar "$tmp/roar_d.wav" 1.6 105 55 24 320 -1500
mixdown dt_sfx_3 -1.5 reverb 60 40 90 50 -- "$tmp/roar_d.wav" 1
# dt_sfx_4: tiger roar, higher and snarlier (tiger wins).
roar "$tmp/roar_t.wav" 1.35 190 105 34 700 -900
mixdown dt_sfx_4 -1.5 reverb 45 50 70 30 -- "$tmp/roar_t.wav" 1

# One clay chip hitting another: short, bright, woody.
gen "$tmp/clack1.wav" synth 0.05 sine 2350 sine 3720 sine 5230 whitenoise \
  remix 1v0.5,2v0.35,3v0.2,4v0.15 highpass 900 fade q 0.0005 0.05 0.048
gen "$tmp/clack2.wav" synth 0.045 sine 2650 sine 4180 sine 6010 whitenoise \
  remix 1v0.5,2v0.3,3v0.2,4v0.15 highpass 900 fade q 0.0005 0.045 0.043
gen "$tmp/clack3.wav" synth 0.05 sine 2100 sine 3390 sine 4900 whitenoise \
  remix 1v0.5,2v0.35,3v0.2,4v0.12 highpass 900 fade q 0.0005 0.05 0.048

# dt_sfx_5: payout, chips raked and stacked ("DRAGON_TIGER_WINNERS_INFO"):
# a rattle of chips over a second with a coin shimmer on top.
place "$tmp/pay_1.wav" 1.3 "0 0.07 0.19 0.26 0.41 0.55 0.62 0.78 0.93" "$tmp/clack1.wav"
place "$tmp/pay_2.wav" 1.3 "0.03 0.12 0.23 0.33 0.47 0.58 0.7 0.85 1.0" "$tmp/clack2.wav"
place "$tmp/pay_3.wav" 1.3 "0.05 0.15 0.3 0.37 0.51 0.66 0.74 0.89" "$tmp/clack3.wav"
place "$tmp/pay_4.wav" 1.3 "0.1 0.35 0.6" "$tmp/ting2.wav"
mixdown dt_sfx_5 -2 reverb 20 50 40 fade t 0 1.3 0.25 -- \
  "$tmp/pay_1.wav" 0.8 "$tmp/pay_2.wav" 0.7 "$tmp/pay_3.wav" 0.7 "$tmp/pay_4.wav" 0.45

# dt_sfx_6: one chip placed on the table (every bet broadcast; plays
# overlapping): a clack and the softer one of the chip settling.
place "$tmp/chip_a.wav" 0.2 "0" "$tmp/clack1.wav"
place "$tmp/chip_b.wav" 0.2 "0.055" "$tmp/clack3.wav"
gen "$tmp/chip_thud.wav" synth 0.04 sine 320:200 fade q 0.001 0.04 0.035
mixdown dt_sfx_6 -2 -- "$tmp/chip_a.wav" 1 "$tmp/chip_b.wav" 0.45 "$tmp/chip_thud.wav" 0.4

# dt_sfx_7: closing seconds (countdown below 4 s). A wood-block tick and a
# beep at 0, 1 and 2 s, for "3", "2", "1", each higher; the last one longer.
# The game stops the clip when the count reaches 0.
gen "$tmp/tick.wav" synth 0.04 sine 1600 whitenoise remix 1v0.7,2v0.3 bandpass 1600 2q fade q 0.001 0.04 0.037
gen "$tmp/beep1.wav" synth 0.16 square 880 lowpass 3000 fade q 0.005 0.16 0.08
gen "$tmp/beep2.wav" synth 0.16 square 988 lowpass 3000 fade q 0.005 0.16 0.08
gen "$tmp/beep3.wav" synth 0.45 square 1319 lowpass 3500 tremolo 12 30 fade q 0.005 0.45 0.3
place "$tmp/cd_t.wav" 3.0 "0 1 2" "$tmp/tick.wav"
place "$tmp/cd_1.wav" 3.0 "0.02" "$tmp/beep1.wav"
place "$tmp/cd_2.wav" 3.0 "1.02" "$tmp/beep2.wav"
place "$tmp/cd_3.wav" 3.0 "2.02" "$tmp/beep3.wav"
mixdown dt_sfx_7 -3 reverb 15 50 30 -- "$tmp/cd_t.wav" 0.9 "$tmp/cd_1.wav" 0.45 "$tmp/cd_2.wav" 0.45 "$tmp/cd_3.wav" 0.5

########################################################################
# Slots effects (Slot_SoundManager.SFX, index = effect number)
########################################################################

# slot_sfx_0: click, every button of the machine.
cp "$out/click.$ext" "$out/slot_sfx_0.$ext"

# slot_sfx_1: the reels ("SLOT_STOP_SPIN" result). The reels start 0.18 s
# apart and land 1.1 s after their start, so a whirr of the spinning strips
# (noise through a moving band, fluttering with the symbols going by) runs
# under five stops at 1.1, 1.28, 1.46, 1.64 and 1.82 s, each a clunk with a
# short ring.
gen "$tmp/whirr.wav" synth 1.95 pinknoise bandpass 1400 0.8q tremolo 22 60 fade q 0.05 1.95 0.3
gen "$tmp/tick_r.wav" synth 1.95 square 60 lowpass 2500 tremolo 11 90 fade q 0.05 1.95 0.3
gen "$tmp/clunk_l.wav" synth 0.12 sine 140:70 fade q 0.001 0.12 0.1
gen "$tmp/clunk_h.wav" synth 0.05 whitenoise bandpass 2500 1.2q fade q 0.001 0.05 0.045
gen "$tmp/clunk_r.wav" synth 0.3 sine 1568 sine 2349 remix 1v0.6,2v0.3 fade q 0.002 0.3 0.28
sx -m -v 0.9 "$tmp/clunk_l.wav" -v 0.5 "$tmp/clunk_h.wav" -v 0.25 "$tmp/clunk_r.wav" "$tmp/clunk.wav"
place "$tmp/stops.wav" 2.2 "1.1 1.28 1.46 1.64 1.82" "$tmp/clunk.wav"
mixdown slot_sfx_1 -2 -- "$tmp/whirr.wav" 0.35 "$tmp/tick_r.wav" 0.12 "$tmp/stops.wav" 1

# slot_sfx_2: an ordinary win: a quick run up a bright bell, coins after it.
notes "$tmp/win_b.wav" 0.9 pluck 70 "C6 E6 G6 C7 E7" "0.7 0.7 0.75 0.8 0.9"
place "$tmp/win_c.wav" 1.3 "0.38 0.5 0.62" "$tmp/ting2.wav"
mixdown slot_sfx_2 -3 reverb 30 50 50 fade t 0 1.3 0.3 -- "$tmp/win_b.wav" 1 "$tmp/win_c.wav" 0.5

# slot_sfx_3: a big win, a jackpot or free spins: a brass-like fanfare
# (sawtooth chords, filtered) rising over two bars into a held chord, with a
# shower of coins through it.
notes "$tmp/fan_1.wav" 0.35 sawtooth 160 "G4 C5 E5 G5" "0.6 0.6 0.7 0.8" lowpass 2800 fade q 0.01 -0 0.1
notes "$tmp/fan_2.wav" 1.6 sawtooth 0 "C5 E5 G5 C6" "0.5 0.5 0.55 0.6" lowpass 3200 tremolo 6 15 fade q 0.02 -0 0.9
place "$tmp/fan_2p.wav" 2.8 "0.68" "$tmp/fan_2.wav"
place "$tmp/fan_1p.wav" 2.8 "0" "$tmp/fan_1.wav"
place "$tmp/shower.wav" 2.8 "0.7 0.82 0.9 1.01 1.13 1.22 1.35 1.44 1.58 1.7 1.86 2.0" "$tmp/ting1.wav"
mixdown slot_sfx_3 -1.5 reverb 40 50 70 fade t 0 2.8 0.6 -- \
  "$tmp/fan_1p.wav" 0.8 "$tmp/fan_2p.wav" 0.9 "$tmp/shower.wav" 0.35

}

########################################################################
# Lobby music: a 32 s lounge loop, 120 bpm, 16 bars of 2 s. Rhodes-like
# plucked arpeggios over a soft pad, a walking bass and brushed drums, on
# a ii-V progression that ends on G7 so the loop falls back onto Cmaj7.
########################################################################
lobby_music() {

# Chord tones (four, low to high) and bass root per bar.
LOBBY_CHORDS=(
  "C4 E4 G4 B4"  "A3 C4 E4 G4"  "D4 F4 A4 C5"  "G3 B3 D4 F4"
  "E4 G4 B4 D5"  "A3 C#4 E4 G4" "D4 F4 A4 C5"  "G3 B3 D4 F4"
  "C4 E4 G4 B4"  "A3 C4 E4 G4"  "D4 F4 A4 C5"  "G3 B3 D4 F4"
  "E4 G4 B4 D5"  "A3 C#4 E4 G4" "D4 F4 A4 C5"  "G3 B3 D4 G4"
)
LOBBY_BASS=(C2 A1 D2 G1 E2 A1 D2 G1 C2 A1 D2 G1 E2 A1 D2 G1)

tr() {  # tr NOTE SEMITONES: the note that many semitones up, spelled with sharps
  local names=(C C# D D# E F F# G G# A A# B)
  local s=$(( PC[${1%[0-9]}] + 12 * (${1: -1} - 4) + 57 + $2 ))  # semitones from C0
  echo "${names[$((s % 12))]}$((s / 12))"
}
up() { tr "$1" 12; }

arp=() pad=() bass=()
for b in "${!LOBBY_CHORDS[@]}"; do
  read -r c0 c1 c2 c3 <<<"${LOBBY_CHORDS[$b]}"
  if ((b < 8)); then
    seq="$c0 $c1 $c2 $c3 $(up "$c0") $c3 $c2 $c1"
    vol="0.9 0.5 0.6 0.5 0.8 0.5 0.6 0.45"
  else  # second time round: higher, with a rest and a syncopation
    seq="$(up "$c0") - $c2 $(up "$c1") $c3 $(up "$c0") - $(up "$c2")"
    vol="0.9 0.55 0.6 0.55 0.75 0.7"
  fi
  notes "$tmp/arp_${b}f.wav" 1.6 pluck $EIGHTH "$seq" "$vol" lowpass 4500 fade q 0.002 -0 0.4
  arp+=("$tmp/arp_${b}f.wav")
  # Pad: the chord held on soft sines and triangles, fading in and out so
  # neighbouring bars cross-fade.
  gen "$tmp/pad_$b.wav" synth 2.5 sine "$(p "$c0")" triangle "$(p "$c1")" sine "$(p "$c2")" triangle "$(p "$c3")" \
    sine "$(p "$(up "$c1")")" remix 1v0.3,2v0.15,3v0.25,4v0.12,5v0.1 lowpass 1400 tremolo 4.5 15 fade q 0.35 2.5 0.6
  pad+=("$tmp/pad_$b.wav")
  # Walking bass: root, fifth, octave, then a half step below the next root.
  r=${LOBBY_BASS[$b]}
  nx=${LOBBY_BASS[$(((b + 1) % 16))]}
  notes "$tmp/bass_${b}f.wav" 0.9 pluck 500 "$r $(tr "$r" 7) $(up "$r") $(tr "$nx" -1)" "0.9 0.7 0.75 0.65" \
    lowpass 700 bass +4 fade q 0.003 -0 0.2
  bass+=("$tmp/bass_${b}f.wav")
done

# Drums: a soft kick on 1 and 3, brush-like snare on 2 and 4, a shaker on the
# eighths with the off-beats accented; bar 8 and 16 end with a little fill.
gen "$tmp/kick.wav" synth 0.3 sine 110:45 fade q 0.002 0.3 0.25
gen "$tmp/brush.wav" synth 0.18 pinknoise bandpass 2500 0.7q fade q 0.004 0.18 0.16
gen "$tmp/shaker.wav" synth 0.05 whitenoise highpass 6000 fade q 0.003 0.05 0.045
place "$tmp/dk.wav" 2.3 "0 1.0" "$tmp/kick.wav"
place "$tmp/ds.wav" 2.3 "0.5 1.5" "$tmp/brush.wav"
place "$tmp/dh1.wav" 2.3 "0 0.5 1.0 1.5" "$tmp/shaker.wav"
place "$tmp/dh2.wav" 2.3 "0.25 0.75 1.25 1.75" "$tmp/shaker.wav"
sx -m -v 0.6 "$tmp/dk.wav" -v 0.35 "$tmp/ds.wav" -v 0.12 "$tmp/dh1.wav" -v 0.22 "$tmp/dh2.wav" "$tmp/drum.wav"
place "$tmp/dsf.wav" 2.3 "0.5 1.5 1.625 1.75 1.875" "$tmp/brush.wav"
sx -m -v 0.6 "$tmp/dk.wav" -v 0.33 "$tmp/dsf.wav" -v 0.12 "$tmp/dh1.wav" -v 0.22 "$tmp/dh2.wav" "$tmp/drumfill.wav"
drums=()
for b in $(seq 0 15); do
  if ((b % 8 == 7)); then drums+=("$tmp/drumfill.wav"); else drums+=("$tmp/drum.wav"); fi
done

ola "$tmp/l_arp.wav" $BAR 32 "${arp[@]}"
ola "$tmp/l_pad.wav" $BAR 32 "${pad[@]}"
ola "$tmp/l_bass.wav" $BAR 32 "${bass[@]}"
ola "$tmp/l_drum.wav" $BAR 32 "${drums[@]}"
for f in l_arp l_pad l_bass l_drum; do sx "$tmp/$f.wav" "$tmp/${f}n.wav" gain -n -1; done
loopdown lobby_music -3 32 reverb 30 50 60 20 -- \
  "$tmp/l_arpn.wav" 0.45 "$tmp/l_padn.wav" 0.3 "$tmp/l_bassn.wav" 0.42 "$tmp/l_drumn.wav" 0.3

}

########################################################################
# Dragon Tiger music: a 24 s loop, 120 bpm, 12 bars of 2 s, in D minor
# pentatonic (D F G A C). A drone on D and A, taiko-style drums, a pulsing
# low pluck and a plucked-zither melody; a gong opens the loop.
########################################################################
dt_music() {

# Drone frequencies chosen to fit a whole number of cycles into 24 s, so the
# loop point has no phase jump.
gen "$tmp/drone.wav" synth 24 sawtooth 73.5 sine 110.25 sine 147 remix 1v0.3,2v0.5,3v0.25 \
  lowpass 500 tremolo 0.25 25
DT_MEL=(
  "D5 - F5 G5 A5 - G5 F5"   "D5 - - C5 D5 - F5 -"
  "A5 - C6 A5 G5 - F5 G5"   "A5 - - - G5 F5 D5 -"
  "D5 - F5 G5 A5 - C6 D6"   "C6 A5 G5 - A5 - - -"
  "F5 G5 A5 - C6 A5 G5 F5"  "D5 - F5 - G5 - A5 -"
  "D6 - C6 A5 G5 - A5 -"    "C6 - A5 G5 F5 - G5 -"
  "A5 - G5 F5 D5 - F5 -"    "G5 - F5 - D5 - C5 -"
)
DT_LOW=(D3 D3 F3 F3 D3 D3 G3 A3 D3 F3 G3 A3)
mel=() low=() taiko=()
gen "$tmp/taiko.wav" synth 0.5 sine 85:42 fade q 0.002 0.5 0.45 overdrive 5
gen "$tmp/taiko_n.wav" synth 0.08 brownnoise lowpass 900 fade q 0.001 0.08 0.07
sx -m -v 0.9 "$tmp/taiko.wav" -v 0.6 "$tmp/taiko_n.wav" "$tmp/taiko_hit.wav"
gen "$tmp/tom.wav" synth 0.25 sine 190:120 fade q 0.002 0.25 0.22
gen "$tmp/rim.wav" synth 0.04 whitenoise bandpass 3000 1.5q fade q 0.001 0.04 0.035
place "$tmp/t_big.wav" 2.5 "0 0.75 1.5" "$tmp/taiko_hit.wav"
place "$tmp/t_tom.wav" 2.5 "0.5 1.25 1.75" "$tmp/tom.wav"
place "$tmp/t_rim.wav" 2.5 "0.25 0.5 0.75 1.0 1.25 1.5 1.75" "$tmp/rim.wav"
sx -m -v 0.8 "$tmp/t_big.wav" -v 0.45 "$tmp/t_tom.wav" -v 0.12 "$tmp/t_rim.wav" "$tmp/tk_a.wav"
place "$tmp/t_roll.wav" 2.5 "1.0 1.125 1.25 1.375 1.5 1.625 1.75 1.875" "$tmp/tom.wav"
sx -m -v 0.8 "$tmp/t_big.wav" -v 0.45 "$tmp/t_roll.wav" -v 0.12 "$tmp/t_rim.wav" "$tmp/tk_b.wav"
for b in "${!DT_MEL[@]}"; do
  # a fast shallow tremolo makes the pluck read as a zither
  notes "$tmp/mel_${b}f.wav" 1.2 pluck $EIGHTH "${DT_MEL[$b]}" "0.9 0.7 0.8 0.7 0.85 0.7 0.8 0.7" \
    tremolo 9 20 highpass 250 fade q 0.002 -0 0.3
  mel+=("$tmp/mel_${b}f.wav")
  l=${DT_LOW[$b]}
  notes "$tmp/low_${b}f.wav" 0.35 pluck $EIGHTH "$l $l $l $l $l $l $l $l" "0.9 0.5 0.7 0.5 0.85 0.5 0.7 0.55" \
    lowpass 900 fade q 0.002 -0 0.1
  low+=("$tmp/low_${b}f.wav")
  if ((b % 4 == 3)); then taiko+=("$tmp/tk_b.wav"); else taiko+=("$tmp/tk_a.wav"); fi
done
# Gong: inharmonic low partials with a long decay and a slight upward bend.
gen "$tmp/gong.wav" synth 4 sine 98:100 sine 146:149 sine 233:236 sine 311:316 sine 415:421 sine 547:556 \
  remix 1v0.5,2v0.4,3v0.35,4v0.25,5v0.2,6v0.12 tremolo 3 30 fade q 0.01 4 3.9
ola "$tmp/d_mel.wav" $BAR 24 "${mel[@]}"
ola "$tmp/d_low.wav" $BAR 24 "${low[@]}"
ola "$tmp/d_taiko.wav" $BAR 24 "${taiko[@]}"
ola "$tmp/d_gong.wav" 24 24 "$tmp/gong.wav"
for f in d_mel d_low d_taiko d_gong; do sx "$tmp/$f.wav" "$tmp/${f}n.wav" gain -n -1; done
sx "$tmp/drone.wav" "$tmp/d_dronen.wav" gain -n -1
loopdown dt_music -3 24 reverb 40 50 70 15 -- \
  "$tmp/d_meln.wav" 0.4 "$tmp/d_lown.wav" 0.3 "$tmp/d_taikon.wav" 0.45 "$tmp/d_gongn.wav" 0.25 "$tmp/d_dronen.wav" 0.2

}

########################################################################
# Slots music: a 16 s loop, 120 bpm, 8 bars of 2 s, in C major. Bright
# plucked arpeggios and a bell answer over a bouncing bass and a light
# kick and hat, I-vi-IV-V twice, so the loop falls back onto C.
########################################################################
slot_music() {

SL_ARP=("C5 E5 G5 E5 C6 G5 E5 G5" "A4 C5 E5 C5 A5 E5 C5 E5" "F4 A4 C5 A4 F5 C5 A4 C5" "G4 B4 D5 B4 G5 D5 B4 D5")
SL_BELL=("- - - - E6 - G6 -" "- - - - C6 - E6 -" "- - - - A5 - C6 -" "- - - - B5 - D6 -")
SL_BASS=(C3 A2 F2 G2)
arp=() bell=() bass=() drums=()
gen "$tmp/kick.wav" synth 0.3 sine 110:45 fade q 0.002 0.3 0.25
gen "$tmp/hat.wav" synth 0.05 whitenoise highpass 7000 fade q 0.001 0.05 0.045
place "$tmp/s_kick.wav" 2.5 "0 0.5 1.0 1.5" "$tmp/kick.wav"
place "$tmp/s_hat.wav" 2.5 "0.25 0.75 1.25 1.75" "$tmp/hat.wav"
sx -m -v 0.8 "$tmp/s_kick.wav" -v 0.35 "$tmp/s_hat.wav" "$tmp/s_drum.wav"
for b in 0 1 2 3 4 5 6 7; do
  c=$((b % 4))
  notes "$tmp/arp_$b.wav" 0.5 pluck $EIGHTH "${SL_ARP[$c]}" "0.8 0.6 0.7 0.6 0.8 0.6 0.7 0.6" \
    highpass 200 fade q 0.002 -0 0.2
  arp+=("$tmp/arp_$b.wav")
  notes "$tmp/bell_$b.wav" 0.9 sine $EIGHTH "${SL_BELL[$c]}" "0.5 0.5" fade q 0.002 -0 0.7
  bell+=("$tmp/bell_$b.wav")
  r=${SL_BASS[$c]}
  notes "$tmp/bass_$b.wav" 0.4 pluck $EIGHTH "$r - $r $r - $r $r -" "0.9 0.6 0.8 0.7 0.6" lowpass 700 fade q 0.002 -0 0.1
  bass+=("$tmp/bass_$b.wav")
  drums+=("$tmp/s_drum.wav")
done
ola "$tmp/m_arp.wav" $BAR 16 "${arp[@]}"
ola "$tmp/m_bell.wav" $BAR 16 "${bell[@]}"
ola "$tmp/m_bass.wav" $BAR 16 "${bass[@]}"
ola "$tmp/m_drum.wav" $BAR 16 "${drums[@]}"
for f in m_arp m_bell m_bass m_drum; do sx "$tmp/$f.wav" "$tmp/${f}n.wav" gain -n -1; done
loopdown slot_music -3 16 reverb 30 50 60 15 -- \
  "$tmp/m_arpn.wav" 0.4 "$tmp/m_belln.wav" 0.22 "$tmp/m_bassn.wav" 0.4 "$tmp/m_drumn.wav" 0.3

}

########################################################################
# Crash effects (Crash_SoundManager.SFX, index = effect number)
########################################################################
crash_effects() {

# crash_sfx_0: lift-off at the end of the countdown: the engine catches with a
# thump, a rumble swells and a whoosh climbs away.
gen "$tmp/cr_thump.wav" synth 0.35 sine 90:40 fade q 0.002 0.35 0.3
gen "$tmp/cr_rumble.wav" synth 1.6 brownnoise lowpass 380 tremolo 22 35 fade q 0.25 1.6 0.7
gen "$tmp/cr_whoosh.wav" synth 1.4 pinknoise highpass 900 lowpass 6000 fade q 0.5 1.4 0.6
gen "$tmp/cr_climb.wav" synth 1.3 sine 160:760 sine 240:1140 remix 1v0.6,2v0.25 fade q 0.2 1.3 0.8
place "$tmp/cr_w.wav" 1.7 "0.15" "$tmp/cr_whoosh.wav"
place "$tmp/cr_c.wav" 1.7 "0.2" "$tmp/cr_climb.wav"
mixdown crash_sfx_0 -2 reverb 25 50 50 fade t 0 1.7 0.3 -- \
  "$tmp/cr_thump.wav" 0.9 "$tmp/cr_rumble.wav" 0.8 "$tmp/cr_w.wav" 0.5 "$tmp/cr_c.wav" 0.3

# crash_sfx_1: the crash: a boom under a burst of noise that breaks into
# crackles, with a long dark tail.
gen "$tmp/cr_boom.wav" synth 1.2 sine 70:28 overdrive 20 fade q 0.002 1.2 1.1
gen "$tmp/cr_burst.wav" synth 0.9 brownnoise lowpass 2200 overdrive 15 fade q 0.001 0.9 0.8
gen "$tmp/cr_snap.wav" synth 0.03 whitenoise bandpass 2800 1q fade q 0.001 0.03 0.028
place "$tmp/cr_crack.wav" 1.8 "0.08 0.17 0.23 0.36 0.44 0.61 0.7 0.93" "$tmp/cr_snap.wav"
mixdown crash_sfx_1 -1 reverb 60 40 90 40 fade t 0 1.8 0.6 -- \
  "$tmp/cr_boom.wav" 1 "$tmp/cr_burst.wav" 0.8 "$tmp/cr_crack.wav" 0.35

# crash_sfx_2: click, for the chips and the dialogs (the lobby's click).
gen "$tmp/click_n.wav" synth 0.012 whitenoise highpass 3000 fade q 0.001 0.012 0.010
gen "$tmp/click_t.wav" synth 0.045 sine 2200 fade q 0.001 0.045 0.040
gen "$tmp/click_b.wav" synth 0.03 sine 900 fade q 0.001 0.03 0.027
mixdown crash_sfx_2 -5 -- "$tmp/click_n.wav" 0.5 "$tmp/click_t.wav" 0.6 "$tmp/click_b.wav" 0.4

}

########################################################################
# Crash music: a 24 s loop, 120 bpm, 12 bars of 2 s, in A minor: a slow
# synth pad on Am F C G, a sixteenth-note arpeggio, a pulsing octave bass
# and a light hat: night sky, engines warm.
########################################################################
crash_music() {

CR_CHORDS=("A3 C4 E4" "A3 C4 E4" "F3 A3 C4" "F3 A3 C4" "C4 E4 G4" "G3 B3 D4"
           "A3 C4 E4" "A3 C4 E4" "F3 A3 C4" "F3 A3 C4" "G3 B3 D4" "G3 B3 E4")
CR_BASS=(A1 A1 F1 F1 C2 G1 A1 A1 F1 F1 G1 G1)
cpad=() carp=() cbass=() chat=()
gen "$tmp/c_hat.wav" synth 0.04 whitenoise highpass 7000 fade q 0.002 0.04 0.035
place "$tmp/c_hats.wav" 2.2 "0.25 0.75 1.25 1.75" "$tmp/c_hat.wav"
for b in "${!CR_CHORDS[@]}"; do
  read -r c0 c1 c2 <<<"${CR_CHORDS[$b]}"
  gen "$tmp/cp_$b.wav" synth 2.6 sawtooth "$(p "$c0")" sawtooth "$(p "$c1")" sawtooth "$(p "$c2")" \
    remix 1v0.3,2v0.25,3v0.25 lowpass 900 tremolo 0.5 20 fade q 0.5 2.6 0.6
  cpad+=("$tmp/cp_$b.wav")
  seq=""
  for k in 0 1 2 3; do seq="$seq ${c0%[0-9]}5 ${c1%[0-9]}5 ${c2%[0-9]}5 ${c1%[0-9]}5"; done
  notes "$tmp/ca_$b.wav" 0.3 pluck 125 "$seq" "0.8 0.45 0.6 0.45 0.7 0.45 0.6 0.45 0.75 0.45 0.6 0.45 0.7 0.45 0.6 0.45" \
    lowpass 3200 fade q 0.002 -0 0.1
  carp+=("$tmp/ca_$b.wav")
  r=${CR_BASS[$b]}
  notes "$tmp/cb_$b.wav" 0.22 pluck $EIGHTH "$r ${r%[0-9]}$((${r: -1} + 1)) $r ${r%[0-9]}$((${r: -1} + 1)) $r ${r%[0-9]}$((${r: -1} + 1)) $r ${r%[0-9]}$((${r: -1} + 1))" \
    "0.9 0.6 0.8 0.6 0.9 0.6 0.8 0.6" lowpass 600 fade q 0.002 -0 0.05
  cbass+=("$tmp/cb_$b.wav")
  chat+=("$tmp/c_hats.wav")
done
ola "$tmp/c_pad.wav" $BAR 24 "${cpad[@]}"
ola "$tmp/c_arp.wav" $BAR 24 "${carp[@]}"
ola "$tmp/c_bass.wav" $BAR 24 "${cbass[@]}"
ola "$tmp/c_hat.wav" $BAR 24 "${chat[@]}"
for f in c_pad c_arp c_bass c_hat; do sx "$tmp/$f.wav" "$tmp/${f}n.wav" gain -n -1; done
loopdown crash_music -3 24 reverb 50 50 80 25 -- \
  "$tmp/c_padn.wav" 0.35 "$tmp/c_arpn.wav" 0.3 "$tmp/c_bassn.wav" 0.4 "$tmp/c_hatn.wav" 0.12

}

# The parts share nothing but the output folder, so they run side by
# side, each in its own scratch folder.
pids=()
for part in effects lobby_music dt_music slot_music crash_effects crash_music; do
  ( tmp=$tmp/$part; mkdir -p "$tmp"; "$part" ) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
if ((status)); then
  echo "make_sounds.sh: generating sounds failed" >&2
  exit 1
fi

echo "make_sounds.sh: wrote $(ls "$out" | grep -c "\.$ext$") sounds to $out"
