#!/bin/sh
# The DOS programs as a package in the layout FreeDOS packages use:
#   APPINFO/GLYMORA.LSM     the package's metadata
#   BIN/GLYMORA.COM, BIN/GLYMLOAD.COM, BIN/GLYMPSF.COM (the editor runs it for
#                           console fonts)
#   DOC/GLYMORA/README.TXT  the DOS programs' own readme (packaging/dos), CR LF
#   DOC/GLYMORA/LICENSE.TXT
#   SOURCE/GLYMORA/SOURCES.ZIP  the sources: the files git tracks in the tree
#                               the package is made from, as they stand
# Usage: dos-package.sh DOS_BUILD_DIR OUT.ZIP
# PRIMARY_SITE (in the environment) names where the package is published.
set -eu
dir=$(cd "$1" && pwd)
out=$2
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
src=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Glymora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/APPINFO" "$work/BIN" "$work/DOC/GLYMORA" "$work/SOURCE/GLYMORA"
cp "$dir/GLYMORA.COM" "$dir/GLYMLOAD.COM" "$dir/GLYMPSF.COM" "$work/BIN/"
# DOS text: code page 437 (what it cannot show, the nearest it can), CR LF.
dostext() {
	iconv -f UTF-8 -t CP437//TRANSLIT "$1" | sed 's/$/\r/' > "$2"
}
dostext "$src/packaging/dos/README.TXT" "$work/DOC/GLYMORA/README.TXT"
dostext "$src/LICENSE" "$work/DOC/GLYMORA/LICENSE.TXT"
printf '%s\r\n' \
	"Begin3" \
	"Title:          Glymora" \
	"Version:        $version" \
	"Entered-date:   $(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)" \
	"Description:    GLYMORA edits the 8-dot character sets of EGA/VGA text mode pixel by" \
	"                pixel and saves them as font files, console fonts (PSF) or C" \
	"                source; GLYMLOAD installs a font, resident if asked, through" \
	"                every mode set." \
	"Summary:        Character set editor and loader for EGA/VGA text mode" \
	"Keywords:       font, character set, editor, EGA, VGA, text mode" \
	"Author:         The Glymora Makers" \
	"Maintained-by:  The Glymora Makers" \
	"Primary-site:   ${PRIMARY_SITE:-https://c-seed-9a775320.example/glymora/}" \
	"Platforms:      DOS (FreeDOS), 386 or later, EGA or VGA" \
	"Copying-policy: GPL-2.0-or-later" \
	"End" > "$work/APPINFO/GLYMORA.LSM"
# The sources, zipped on their own as FreeDOS packages carry them.
if ! git -C "$src" ls-files > "$work/files.txt"; then
	echo "dos-package.sh: the sources are the files git tracks in $src, which is no git tree" >&2
	exit 1
fi
(cd "$src" && cmake -E tar cf "$work/SOURCE/GLYMORA/SOURCES.ZIP" --format=zip \
	--files-from="$work/files.txt")
rm -f "$out"
(cd "$work" && cmake -E tar cf "$out" --format=zip APPINFO BIN DOC SOURCE)
echo "$out"
