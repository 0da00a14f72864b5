#!/bin/sh
# Installs the Debian packages the build, the program and the tests need; installs nothing
# when all of them are present already.
set -e
PACKAGES="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev googletest
libbenchmark-dev console-setup-linux xvfb xauth imagemagick netpbm python3-pil clang
libclang-rt-14-dev xdotool time strace"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
