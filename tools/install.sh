#!/bin/sh
# `make install`: installs the build BUILD under DESTDIR + PREFIX with the binary stripped, and
# writes PREFIX/share/vgapal/installed-files: each file installed ("f PATH") and each folder the
# install made ("d PATH", deepest first), PATH as on the installed system (without DESTDIR), so
# that tools/uninstall.sh removes exactly what was installed.
#   sh tools/install.sh BUILD PREFIX      (DESTDIR from the environment, empty by default)
set -eu
build=$1
prefix=$2
case "$prefix" in
    /*) ;;
    *) prefix="$(pwd)/$prefix" ;;
esac
dest=${DESTDIR:-}
root="$dest$prefix"
manifest="share/vgapal/installed-files"

# A trial install into a folder of its own shows what the real one puts where.
trial=$(mktemp -d)
trap 'rm -rf "$trial"' EXIT
DESTDIR="$trial" cmake --install "$build" --prefix "$prefix" --strip >/dev/null
mkdir -p "$trial$prefix/share/vgapal"
: >"$trial$prefix/$manifest"

list="$trial/list"
: >"$list"
(cd "$trial$prefix" && find . ! -type d | sed 's|^\./||' | sort) | while read -r f; do
    echo "f $prefix/$f" >>"$list"
done
# The folders that do not exist yet: inside PREFIX, and PREFIX itself with its missing parents.
(cd "$trial$prefix" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r d; do
    [ -d "$root/$d" ] || echo "d $prefix/$d" >>"$list"
done
p="$prefix"
while [ "$p" != "/" ] && [ ! -d "$dest$p" ]; do
    echo "d $p" >>"$list"
    p=$(dirname "$p")
done

DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" --strip
cp "$list" "$root/$manifest"
echo "-- Installed the list: $root/$manifest"

# On the installed system itself, the desktop learns the new entry and file types at once.
if [ -z "$dest" ]; then
    command -v update-mime-database >/dev/null && update-mime-database "$prefix/share/mime" || true
    command -v update-desktop-database >/dev/null &&
        update-desktop-database -q "$prefix/share/applications" || true
fi
