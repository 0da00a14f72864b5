#!/bin/sh
# `make uninstall`: removes what tools/install.sh installed under DESTDIR + PREFIX, by the list it
# left in PREFIX/share/vgapal/installed-files: its files, then the folders it made, each only
# when nothing else has come into it since.
#   sh tools/uninstall.sh PREFIX          (DESTDIR from the environment, empty by default)
set -eu
prefix=$1
case "$prefix" in
    /*) ;;
    *) prefix="$(pwd)/$prefix" ;;
esac
dest=${DESTDIR:-}
manifest="$dest$prefix/share/vgapal/installed-files"
if [ ! -f "$manifest" ]; then
    echo "vgapal is not installed under $dest$prefix (there is no $manifest)" >&2
    exit 1
fi
entries=$(cat "$manifest")
echo "$entries" | while read -r kind path; do
    if [ "$kind" = f ] && [ -e "$dest$path" -o -L "$dest$path" ]; then
        rm -f "$dest$path"
        echo "-- Removed: $dest$path"
    fi
done
echo "$entries" | while read -r kind path; do
    if [ "$kind" = d ] && rmdir "$dest$path" 2>/dev/null; then
        echo "-- Removed: $dest$path/"
    fi
done
if [ -z "$dest" ]; then
    command -v update-mime-database >/dev/null && [ -d "$prefix/share/mime" ] &&
        update-mime-database "$prefix/share/mime" || true
    command -v update-desktop-database >/dev/null && [ -d "$prefix/share/applications" ] &&
        update-desktop-database -q "$prefix/share/applications" || true
fi
exit 0
