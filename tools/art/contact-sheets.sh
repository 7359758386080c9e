#!/usr/bin/env bash
# Renders contact sheets of the three picture sheets (2x, transparent black shown as a grey
# checker, every cell numbered) into a folder, for the README and for judging the art by eye.
#   tools/art/contact-sheets.sh <program folder> <output folder>
set -euo pipefail
bin=${1:?program folder}
out=${2:?output folder}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# sheet name, columns, label step (cells per label column)
sheet() {
    local name=$1 src=$bin/gfx/$1.bmp
    local w h
    read -r w h < <(identify -format '%w %h\n' "$src")
    local cols=$((w / 32)) rows=$((h / 32))
    convert -size $((w * 2))x$((h * 2)) pattern:checkerboard -fill '#00000000' \
        -level 35%,45% "$tmp/bg.png"
    convert "$src" -transparent black -filter point -resize 200% "$tmp/fg.png"
    local draw=()
    for ((r = 0; r < rows; r++)); do
        for ((c = 0; c < cols; c++)); do
            local label
            if [ "$name" = sprites ]; then
                [ "$c" -eq 0 ] || continue
                label=$r
            else
                label=$((r * cols + c))
            fi
            draw+=(-draw "text $((c * 64 + 2)),$((r * 64 + 10)) '$label'")
        done
    done
    convert "$tmp/bg.png" "$tmp/fg.png" -composite \
        -stroke '#ffffff30' -fill none \
        -draw "$(for ((c = 1; c < cols; c++)); do printf 'line %d,0 %d,%d ' $((c * 64)) $((c * 64)) $((h * 2)); done)" \
        -draw "$(for ((r = 1; r < rows; r++)); do printf 'line 0,%d %d,%d ' $((r * 64)) $((w * 2)) $((r * 64)); done)" \
        -stroke none -font DejaVu-Sans -pointsize 9 -fill yellow -undercolor '#00000090' \
        "${draw[@]}" "$out/$name.png"
}

sheet tiles
sheet sprites
sheet items
