#!/bin/sh
# Loudness, true peak and clipped samples of every rendered song, with ffmpeg and sox, and a
# spectrogram per song into OUT_DIR. Usage: measure.sh ASSET_DIR OUT_DIR
set -eu
assets=$1
out=$2
mkdir -p "$out"
printf '%-20s %8s %9s %8s %8s\n' song LUFS 'TP dBFS' clipped seconds
for ogg in "$assets"/Songs/*.ogg "$assets"/Audio/tutorial_*.ogg; do
  id=$(basename "$ogg" .ogg)
  summary=$(ffmpeg -hide_banner -nostats -i "$ogg" -af ebur128=peak=true -f null - 2>&1)
  lufs=$(printf '%s\n' "$summary" | awk '/I:/ {v=$2} END {print v}')
  peak=$(printf '%s\n' "$summary" | awk '/Peak:/ {v=$2} END {print v}')
  stats=$(sox "$ogg" -n stats 2>&1)
  clipped=$(printf '%s\n' "$stats" | awk '/Num clipped/ {print $4}')
  seconds=$(printf '%s\n' "$stats" | awk '/Length s/ {print $3}')
  printf '%-20s %8s %9s %8s %8s\n' "$id" "$lufs" "$peak" "${clipped:-0}" "$seconds"
  sox "$ogg" -n remix 1,2 spectrogram -x 1000 -y 400 -z 90 -o "$out/$id.png"
done
