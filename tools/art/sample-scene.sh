#!/usr/bin/env bash
# Composes a 512 x 384 sample scene (a small town square) from the sheets, by catalogue name,
# and writes it at 1x and 2x: the art judged the way the game shows it.
#   tools/art/sample-scene.sh <program folder> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:?program folder}
out=${2:?output folder}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

index() { awk -F'\t' -v k="$1" -v n="$2" '$1 == k && $3 == n { print $2 }' "$here/catalogue.tsv"; }

# cell <kind> <name> [frame column]: cuts the cell once; black becomes transparent
cell() {
    local kind=$1 name=$2 col=${3:-0} i
    i=$(index "$kind" "$name")
    [ -n "$i" ] || { echo "unknown $kind $name" >&2; exit 1; }
    local f="$tmp/$kind-$name-$col.png"
    if [ ! -f "$f" ]; then
        case $kind in
        tile) convert "$bin/gfx/tiles.bmp" -crop "32x32+$((i % 7 * 32))+$((i / 7 * 32))" +repage -transparent black "$f" ;;
        sprite) convert "$bin/gfx/sprites.bmp" -crop "32x32+$((col * 32))+$((i * 32))" +repage -transparent black "$f" ;;
        item) convert "$bin/gfx/items.bmp" -crop "32x32+0+$((i * 32))" +repage -transparent black "$f" ;;
        esac
    fi
    echo "$f"
}

args=(-size 512x384 xc:black)
put() { # put <kind> <name> <x> <y> [column] [dy]
    local f
    f=$(cell "$1" "$2" "${5:-0}")
    args+=("$f" -geometry "+$(($3 * 32))+$(($4 * 32 - ${6:-0}))" -composite)
}

# Ground: grass everywhere, a dirt square and path, a pond.
for y in $(seq 0 11); do
    for x in $(seq 0 15); do
        g=grass
        [ $(((x * 7 + y * 3) % 11)) -eq 0 ] && g=grass_tufts
        [ $(((x * 5 + y * 9) % 13)) -eq 0 ] && g=grass_flowers
        put tile "$g" "$x" "$y"
    done
done
for y in 7 8 9; do for x in $(seq 2 9); do put tile cobblestone "$x" "$y"; done; done
for y in 10 11; do put tile dirt 4 "$y"; put tile dirt 5 "$y"; done
for x in $(seq 10 15); do put tile dirt "$x" 8; done
for y in 2 3 4; do for x in 11 12 13 14; do put tile shallow_water "$x" "$y"; done; done
put tile deep_water 12 3; put tile deep_water 13 3
put tile grass_corner_nw 11 2; put tile grass_edge_n 12 2; put tile grass_edge_n 13 2; put tile grass_corner_ne 14 2
put tile grass_edge_w 11 3; put tile grass_edge_e 14 3
put tile grass_corner_sw 11 4; put tile grass_edge_s 12 4; put tile grass_edge_s 13 4; put tile grass_corner_se 14 4
put tile lily_pads 12 4
# The house: roof on three rows, a whitewashed front with a door.
put tile roof_red_nw 1 2; put tile roof_red_n 2 2; put tile roof_red_n 3 2; put tile roof_red_ne 4 2
put tile roof_red_w 1 3; put tile roof_red_chimney 2 3; put tile roof_red_window 3 3; put tile roof_red_e 4 3
put tile roof_red_sw 1 4; put tile roof_red_s 2 4; put tile roof_red_s 3 4; put tile roof_red_se 4 4
put tile plaster_wall_window 1 5; put tile plaster_wall_face 2 5; put tile plaster_wall_face 3 5; put tile plaster_wall_window 4 5
put tile plaster_wall_face 1 6; put tile plaster_door_open 2 6; put tile plaster_wall_face 3 6; put tile plaster_wall_face 4 6
put tile wall_shadow 1 7; put tile wall_shadow 2 7; put tile wall_shadow 3 7; put tile wall_shadow 4 7
# A shop with a slate roof.
put tile roof_slate_nw 6 3; put tile roof_slate_n 7 3; put tile roof_slate_ne 8 3
put tile roof_slate_sw 6 4; put tile roof_slate_chimney 7 4; put tile roof_slate_se 8 4
put tile stone_wall_window 6 5; put tile stone_wall_torch 7 5; put tile stone_wall_banner 8 5
put tile stone_wall_face 6 6; put tile door_open 7 6; put tile stone_wall_face 8 6
put tile door_closed 7 6
# Props and trees.
put tile well 6 8; put tile sign 9 6; put tile barrel 5 6; put tile crate 10 6
put tile flowers_red 0 7; put tile flowers_yellow 0 8; put tile bush 0 9
put tile market_stall 9 9; put tile lamp_post 1 9
for x in 9 10 11 12 13 14; do put tile fence_h "$x" 10; done
put tile rock 15 6; put tile boulder 7 11; put tile flowers_blue 13 11
for x in 0 3 7 9 15; do put tile tree_trunk "$x" 1; done
put tile pine_trunk 5 1; put tile fruit_tree_trunk 11 1; put tile tree_trunk 13 1
put item gold_coins 12 9; put item potion_hp 6 10
# Figures (sprites sit 4 pixels high on their tile), then the crowns above them.
put sprite warrior_male 4 8 4 4
put sprite mage_female 6 9 7 4
put sprite ranger_male 8 7 9 4
put sprite shopkeeper 7 7 3 4
put sprite guard 3 10 1 4
put sprite townswoman 11 7 6 4
put sprite rat 14 9 8 4
put sprite slime 10 11 1 4
put sprite cleric_female 2 8 11 4
for x in 0 3 7 9 15; do put tile tree_crown "$x" 0; done
put tile pine_crown 5 0; put tile fruit_tree_crown 11 0; put tile tree_crown 13 0

convert "${args[@]}" "$out/scene.png"
convert "$out/scene.png" -filter point -resize 200% "$out/scene-2x.png"
