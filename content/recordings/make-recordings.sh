#!/usr/bin/env bash
# The course's recordings: every line of LIST ("folder/file.wav<TAB>text", written by qortool
# course-recordings) spoken by espeak-ng (voice fr) into WAVE_FOLDER, several at a time. A file
# that exists is kept: its name carries a hash of its text. Recordings no longer listed are removed
# from the listed folders. The marker file QOR_F is written last, when every recording is there.
set -euo pipefail
list=${1:?usage: make-recordings.sh LIST WAVE_FOLDER}
out=${2:?usage: make-recordings.sh LIST WAVE_FOLDER}
mkdir -p "$out"

speak() {
    local file="$out/$1"
    mkdir -p "$(dirname "$file")"
    # Through a temporary file, so that a cut-off run leaves no half recording behind.
    printf '%s' "$2" | espeak-ng -v fr -b 1 --stdin -w "$file.part"
    mv "$file.part" "$file"
}
export -f speak
export out

declare -A listed folders
missing=0
while IFS=$'\t' read -r file text; do
    if [[ -z "$file" ]]; then continue; fi
    listed["$out/$file"]=1
    folders["$out/${file%/*}"]=1
    if [[ ! -f "$out/$file" ]]; then missing=$((missing + 1)); fi
done <"$list"

if ((missing)); then
    echo "make-recordings: speaking $missing recording(s)"
    while IFS=$'\t' read -r file text; do
        if [[ -n "$file" && ! -f "$out/$file" ]]; then printf '%s\0%s\0' "$file" "$text"; fi
    done <"$list" | xargs -0 -n 2 -P "$(nproc)" bash -c 'speak "$1" "$2"' _
fi

for folder in "${!folders[@]}"; do
    for file in "$folder"/*.wav "$folder"/*.part; do
        if [[ -e "$file" && -z "${listed[$file]:-}" ]]; then rm -f "$file"; fi
    done
done
touch "$out/QOR_F"
