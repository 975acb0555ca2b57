#!/bin/sh
# make screenshots: the README's pictures. For each key script NAME.keys in
# the pictures' folder, the editor runs headless on the VGA with its
# built-in ROM fonts until the script is used up, and the screen it then
# shows becomes NAME.png beside it, as the window shows it (glymshot). The
# runs happen in a scratch folder, so nothing they might write stays.
set -eu
build=$(cd "${1:-build}" && pwd)
dir=$(cd "${2:-docs/screenshots}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for keys in "$dir"/*.keys; do
    name=$(basename "$keys" .keys)
    status=0
    (cd "$scratch" && env -u GLYM_ROM_FONTS GLYM_VIDEO=headless GLYM_ADAPTER=vga \
        GLYM_KEYS="$keys" GLYM_SCREEN="$scratch/$name.png" "$build/glymora" </dev/null) ||
        status=$?
    if [ "$status" != 3 ]; then
        echo "screenshots: $keys: glymora ended with status $status before the script's end" >&2
        exit 1
    fi
    "$build/glymshot" "$scratch/$name.png" "$dir/$name.png"
    echo "$dir/$name.png"
done
