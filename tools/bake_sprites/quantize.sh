#!/bin/sh
# Turns every PNG under the folders given into a palette PNG wherever pngquant keeps it at
# quality 95 or more (its own measure of the look) and smaller; any other picture stays as it
# was baked. A phone downloads these pictures before the first song: palettes make them less
# than half the size. Usage: quantize.sh FOLDER...
set -eu
for folder in "$@"; do
  status=0
  # pngquant answers 98 (would be larger) or 99 (would not look the same) for a picture it
  # leaves alone; xargs reports those as 123. Anything else is a real failure.
  find "$folder" -name '*.png' -print0 |
    xargs -0 -P 2 -n 8 pngquant --quality=95-100 --speed 4 --strip --skip-if-larger --force \
      --ext .png -- || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 123 ]; then
    echo "quantize.sh: pngquant failed in $folder ($status)" >&2
    exit 1
  fi
done
