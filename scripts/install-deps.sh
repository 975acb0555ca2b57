#!/bin/sh
# Installs the Debian packages that Glymora needs, when some are missing.
# Without apt-get it names them and stops. With no arguments: what building
# and running the programs needs. Groups add to that: "test" (the test
# suites and the window tests), "dos" (the DOS programs and DOSBox to run
# them), "fuzz" (clang and its fuzzer runtime).
set -eu

PACKAGES="build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev libfreetype-dev zlib1g-dev
console-data fonts-pc"
for group in "$@"; do
    case "$group" in
        test) PACKAGES="$PACKAGES libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
x11-apps x11-utils x11-xkb-utils openbox kbd xfonts-utils dpkg-dev lintian desktop-file-utils groff-base file
fonts-dejavu-core fonts-liberation unicode-data" ;;
        dos) PACKAGES="$PACKAGES clang lld llvm dosbox" ;;
        fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev" ;;
        *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
    esac
done

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "Glymora needs these Debian packages (or your system's equivalents):$missing" >&2
    exit 1
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing:$missing"
$SUDO apt-get update
# console-data asks about keymaps when installed interactively.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
