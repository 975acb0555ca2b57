#!/bin/sh
# The Debian package as a user gets it: built by CPack from this build,
# unpacked into a scratch root, its programs run from there, its manual
# pages, desktop entry and icon checked by their own tools, and lintian
# finding no error in it.
set -eu
build_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/glymora_*_*.deb)
case "$(basename "$deb")" in
    glymora_[0-9]*_"$(dpkg --print-architecture)".deb) ;;
    *) echo "unexpected package name $deb"; exit 1 ;;
esac
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "no SDL2 in Depends"; exit 1; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in glymora glymload glymconv; do
    test -x "$root/usr/bin/$program" || { echo "no /usr/bin/$program"; exit 1; }
    # Nothing of the build tree is left in the installed programs.
    if grep -q "$build_dir" "$root/usr/bin/$program"; then
        echo "$program names the build tree"; exit 1
    fi
    "$root/usr/bin/$program" --version | grep -q "^$program (Glymora) [0-9]"
    "$root/usr/bin/$program" --help | grep -q "^Usage: $program"
    zcat "$root/usr/share/man/man1/$program.1.gz" | groff -ww -z -man 2>"$scratch/man.err"
    if [ -s "$scratch/man.err" ]; then cat "$scratch/man.err"; exit 1; fi
done

# The installed programs at work: a font converted and installed headless.
cd "$scratch"
"$root/usr/bin/glymconv" /usr/share/consolefonts/default8x16.psf.gz vga.fnt 2>/dev/null
test "$(wc -c < vga.fnt)" -eq 4145
GLYM_VIDEO=headless GLYM_SCREEN=loaded.png "$root/usr/bin/glymload" vga.fnt >/dev/null
test -s loaded.png
printf 'Esc y\n' >keys
status=0
GLYM_VIDEO=headless GLYM_KEYS=keys "$root/usr/bin/glymora" >/dev/null || status=$?
test "$status" -eq 0 || { echo "glymora ended with $status"; exit 1; }

# Hints (two main categories, as asked for) are no fault.
desktop-file-validate "$root/usr/share/applications/glymora.desktop" >"$scratch/desktop.log" 2>&1 ||
    { cat "$scratch/desktop.log"; exit 1; }
if grep -v "hint:" "$scratch/desktop.log" | grep -q .; then cat "$scratch/desktop.log"; exit 1; fi
# The entry offers the editor for the console and X fonts it reads, and
# hands it the file: its Exec line, %f a font's name, opens that font.
desktop="$root/usr/share/applications/glymora.desktop"
grep -qx 'MimeType=application/x-font-linux-psf;application/x-gz-font-linux-psf;application/x-font-bdf;' \
    "$desktop" || { echo "the desktop entry names other types"; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
test "$exec_line" = "glymora %f" || { echo "the desktop entry runs $exec_line"; exit 1; }
GLYM_VIDEO=headless GLYM_KEYS=keys "$root/usr/bin/glymora" absent.psf >/dev/null 2>"$scratch/open.log" || true
grep -q "cannot read absent.psf" "$scratch/open.log" || { echo "glymora FILE opens nothing"; exit 1; }
for size in 16 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/glymora.png" |
        grep -q "PNG image data, $size x $size" || { echo "no $size icon"; exit 1; }
done
test -f "$root/usr/share/doc/glymora/copyright"

lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 ||
    { grep -v "root privileges" "$scratch/lintian.log"; echo "lintian found errors"; exit 1; }
echo "package ok: $(basename "$deb")"
