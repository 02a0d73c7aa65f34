#!/usr/bin/env bash
# Makes the game's sound clips in content/sounds with sox: every WAV there was made by this script.
# 44.1 kHz mono 16-bit, a soft attack on every note so nothing clicks, peaks kept below full scale.
# Run it again after changing a recipe; -R makes the noise and dither the same on every run.
#
#   coin     bright two-tone blip            (money paid in, a coin reaching the counter)
#   paint    short soft spray                (paint flowing into a wall)
#   pop      bucket pop                      (a bucket popping up under the pipe)
#   upgrade  rising arpeggio                 (an upgrade or a purchase)
#   win      short fanfare                   (a level won)
#   fail     falling tone                    (a level failed)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

out=content/sounds
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every file sox writes: the clip format.
format=(-R -r 44100 -c 1 -b 16 -e signed-integer)

# note FILE START LENGTH FREQ [WAVE]: one note that starts START seconds into the clip, a quick
# attack and a smooth decay over its whole length, with a quiet octave on top for brightness and
# the harshest overtones cut.
note() {
    local file=$1 start=$2 length=$3 freq=$4 wave=${5:-sine}
    sox "${format[@]}" -n "$file" synth "$length" "$wave" "$freq" synth "$length" sine mix "$(echo "$freq * 2" | bc)" \
        lowpass 6000 gain -n -6 fade q 0.006 -0 "$(echo "$length * 0.85" | bc)" pad "$start" 0
}

# mix OUTPUT PEAK_DB FILES...: the notes laid over each other, normalised to the given peak.
mix() {
    local output=$1 peak=$2
    shift 2
    if [ "$#" -eq 1 ]; then
        sox "${format[@]}" "$1" "$output" norm "$peak"
    else
        sox "${format[@]}" -m "$@" "$output" norm "$peak"
    fi
}

# coin: B5 then E6, the second ringing a little longer.
note "$work/coin1.wav" 0 0.08 988 triangle
note "$work/coin2.wav" 0.07 0.22 1319 triangle
mix "$out/coin.wav" -5 "$work/coin1.wav" "$work/coin2.wav"

# paint: pink noise band-limited to a hiss, swelling in and fading out.
sox "${format[@]}" -n "$work/paint.wav" synth 0.28 pinknoise sinc 1000-4500 \
    fade h 0.06 -0 0.18 gain -n -6
mix "$out/paint.wav" -12 "$work/paint.wav"

# pop: a quick downward sweep with a very short decay, like a lid snapping off.
sox "${format[@]}" -n "$work/pop.wav" synth 0.09 sine 780:180 fade q 0.003 -0 0.08 gain -n -6
sox "${format[@]}" -n "$work/pop-click.wav" synth 0.012 pinknoise lowpass 3000 fade q 0.001 -0 0.01 gain -n -18
mix "$out/pop.wav" -5 "$work/pop.wav" "$work/pop-click.wav"

# upgrade: C5 E5 G5 C6, each note overlapping the last.
notes=()
start=0
for freq in 523.25 659.25 783.99 1046.50; do
    note "$work/up-$freq.wav" "$start" 0.22 "$freq" triangle
    notes+=("$work/up-$freq.wav")
    start=$(echo "$start + 0.075" | bc)
done
note "$work/up-tail.wav" 0.3 0.4 1046.50 sine
mix "$out/upgrade.wav" -5 "${notes[@]}" "$work/up-tail.wav"

# win: G4 C5 E5 in quick steps, then a held C major chord.
note "$work/win1.wav" 0 0.14 392.00 triangle
note "$work/win2.wav" 0.12 0.14 523.25 triangle
note "$work/win3.wav" 0.24 0.14 659.25 triangle
note "$work/win4.wav" 0.36 0.6 523.25 triangle
note "$work/win5.wav" 0.36 0.6 659.25 triangle
note "$work/win6.wav" 0.36 0.6 783.99 triangle
mix "$out/win.wav" -4 "$work"/win[1-6].wav

# fail: a soft tone sliding down a fifth with a slow wobble.
sox "${format[@]}" -n "$work/fail.wav" synth 0.6 triangle 440:294 synth 0.6 sine amod 6 60 \
    lowpass 2500 fade q 0.01 -0 0.35 gain -n -6
mix "$out/fail.wav" -6 "$work/fail.wav"

for clip in coin paint pop upgrade win fail; do
    size=$(stat -c %s "$out/$clip.wav")
    if [ "$size" -ge 102400 ]; then
        echo "make-sounds: $out/$clip.wav is $size bytes; keep clips under 100 KB" >&2
        exit 1
    fi
done
echo "make-sounds: wrote coin, paint, pop, upgrade, win and fail to $out"
