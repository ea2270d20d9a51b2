#!/usr/bin/env bash
# The course's recordings: every line of LIST ("folder/file.wav<TAB>text", and a third column with
# the speed in words per minute for slow takes; written by qortool course-recordings) spoken by
# espeak-ng (voice fr) into WAVE_FOLDER, several at a time. A file that exists is kept unless what
# it says changed since the last run: the lines spoken are kept in WAVE_FOLDER/.spoken (the words'
# names carry a hash of their text, the lab's names are fixed by their references). Recordings no
# longer listed are removed from the listed folders. The marker file QOR_F is written last, when
# every recording is there.
set -euo pipefail
list=${1:?usage: make-recordings.sh LIST WAVE_FOLDER}
out=${2:?usage: make-recordings.sh LIST WAVE_FOLDER}
mkdir -p "$out"

speak() {
    local file="$out/$1" speed=()
    mkdir -p "$(dirname "$file")"
    if [[ -n "$3" ]]; then speed=(-s "$3"); fi
    # Through a temporary file, so that a cut-off run leaves no half recording behind.
    printf '%s' "$2" | espeak-ng -v fr "${speed[@]}" -b 1 --stdin -w "$file.part"
    mv "$file.part" "$file"
}
export -f speak
export out

# What each file said at the last run; a run cut off before its end leaves the old list, so the
# files it did not reach are compared with what they said before.
declare -A before
if [[ -f "$out/.spoken" ]]; then
    while IFS= read -r line; do
        before["${line%%$'\t'*}"]=$line
    done <"$out/.spoken"
fi

declare -A listed folders
todo=()
while IFS= read -r line; do
    IFS=$'\t' read -r file text speed <<<"$line"
    if [[ -z "$file" ]]; then continue; fi
    if [[ -n "${speed:-}" && ! "$speed" =~ ^[0-9]+$ ]]; then
        echo "make-recordings: bad speed in: $line" >&2
        exit 1
    fi
    listed["$out/$file"]=1
    folders["$out/${file%/*}"]=1
    if [[ ! -f "$out/$file" || (-n "${before[$file]:-}" && "${before[$file]}" != "$line") ]]; then
        todo+=("$file" "$text" "${speed:-}")
    fi
done <"$list"

if ((${#todo[@]})); then
    echo "make-recordings: speaking $((${#todo[@]} / 3)) recording(s)"
    printf '%s\0' "${todo[@]}" | xargs -0 -n 3 -P "$(nproc)" bash -c 'speak "$1" "$2" "$3"' _
fi

for folder in "${!folders[@]}"; do
    for file in "$folder"/*.wav "$folder"/*.part; do
        if [[ -e "$file" && -z "${listed[$file]:-}" ]]; then rm -f "$file"; fi
    done
done
cp "$list" "$out/.spoken.part"
mv "$out/.spoken.part" "$out/.spoken"
touch "$out/QOR_F"
