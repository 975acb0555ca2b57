#!/bin/sh
# The DOS programs as a package in the layout FreeDOS packages use:
#   APPINFO/GLYMORA.LSM     the package's metadata
#   BIN/GLYMORA.COM, BIN/GLYMLOAD.COM
#   DOC/GLYMORA/README.TXT  the README in DOS text form (code page 437, CR LF)
#   DOC/GLYMORA/LICENSE.TXT
# Usage: dos-package.sh DOS_BUILD_DIR OUT.ZIP
set -eu
dir=$(cd "$1" && pwd)
out=$2
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
src=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Glymora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/APPINFO" "$work/BIN" "$work/DOC/GLYMORA"
cp "$dir/GLYMORA.COM" "$dir/GLYMLOAD.COM" "$work/BIN/"
# DOS text: code page 437 (what it cannot show, the nearest it can), CR LF.
dostext() {
	iconv -f UTF-8 -t CP437//TRANSLIT "$1" | sed 's/$/\r/' > "$2"
}
dostext "$src/README.md" "$work/DOC/GLYMORA/README.TXT"
dostext "$src/LICENSE" "$work/DOC/GLYMORA/LICENSE.TXT"
printf '%s\r\n' \
	"Begin3" \
	"Title:          Glymora" \
	"Version:        $version" \
	"Entered-date:   $(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)" \
	"Description:    Character set editor and loader for EGA/VGA text mode" \
	"Keywords:       font, character set, editor, EGA, VGA, text mode" \
	"Author:         The Glymora Makers" \
	"Maintained-by:  The Glymora Makers" \
	"Platforms:      DOS (FreeDOS), 386 or later, EGA or VGA" \
	"Copying-policy: GPL-2.0-or-later" \
	"End" > "$work/APPINFO/GLYMORA.LSM"
rm -f "$out"
(cd "$work" && cmake -E tar cf "$out" --format=zip APPINFO BIN DOC)
echo "$out"
