#!/usr/bin/env bash
# The demo course's background music: a few short pieces synthesised with sox (plucked strings)
# and encoded with lame into OUT_FOLDER (the course's MP3\ folder).
set -euo pipefail
out=${1:?usage: make-music.sh OUT_FOLDER}
mkdir -p "$out/Ruhe"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# piece NAME SECONDS_PER_NOTE NOTE... ("-" is a rest)
piece() {
    local file="$out/$1.mp3" beat=$2
    shift 2
    local parts=() i=0 note
    for note in "$@"; do
        i=$((i + 1))
        if [[ $note == - ]]; then
            sox -n -r 44100 -c 2 -b 16 "$tmp/$i.wav" trim 0 "$beat"
        else
            sox -n -r 44100 -c 2 -b 16 "$tmp/$i.wav" synth "$beat" pluck "$note" fade 0 "$beat" 0.05 gain -8
        fi
        parts+=("$tmp/$i.wav")
    done
    sox "${parts[@]}" -b 16 "$tmp/piece.wav" reverb 40 fade 0 -0 1.5
    lame --quiet -b 128 --resample 44.1 --tt "$(basename "$1")" --ta qor "$tmp/piece.wav" "$tmp/piece.mp3"
    mv "$tmp/piece.mp3" "$file"
    rm -f "$tmp"/*.wav
}

morning=(C4 E4 G4 C5 A3 C4 E4 A4 F3 A3 C4 F4 G3 B3 D4 G4)
piece Morgen 0.3 "${morning[@]}" "${morning[@]}" C4 E4 G4 C5 E5 - C5 -

walk=(D4 F#4 A4 D5 A4 F#4 G3 B3 D4 G4 D4 B3 A3 C#4 E4 A4 E4 C#4 D4 F#4 A4 F#4 D4 -)
piece Spaziergang 0.25 "${walk[@]}" "${walk[@]}"

evening=(A3 C4 E4 A4 - E4 F3 A3 C4 F4 - C4 C4 E4 G4 C5 - G4 E3 G#3 B3 E4 - B3)
piece Abendlied 0.45 "${evening[@]}" A3 C4 E4 A4 - -

sea=(E3 B3 E4 G4 B4 G4 E4 B3 C3 G3 C4 E4 G4 E4 C4 G3 D3 A3 D4 F#4 A4 F#4 D4 A3)
piece Ruhe/Meer 0.4 "${sea[@]}" E3 B3 E4 G4 B4 - - -
