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

# The databases the install had the desktop's tools make from the file types and the desktop
# entry: made again from what is left, or, where nothing is left to make them from, removed.
removed() {
    rm -f "$1"
    echo "-- Removed: $1"
}
if [ -z "$dest" ]; then
    mime="$prefix/share/mime"
    if ls "$mime/packages/"*.xml >/dev/null 2>&1; then
        command -v update-mime-database >/dev/null && update-mime-database "$mime" || true
    elif [ -d "$mime" ]; then
        # The files update-mime-database writes, and the definitions it wrote of this program's
        # own types; each media type's folder goes when that leaves it empty.
        for f in XMLnamespaces aliases generic-icons globs globs2 icons magic mime.cache \
            subclasses treemagic types version; do
            [ -f "$mime/$f" ] && removed "$mime/$f"
        done
        for f in "$mime"/*/x-vgapal-*.xml; do
            [ -f "$f" ] && removed "$f"
        done
        for d in "$mime"/*/; do
            [ "$d" = "$mime/packages/" ] || rmdir "$d" 2>/dev/null || true
        done
    fi
    applications="$prefix/share/applications"
    if ls "$applications/"*.desktop >/dev/null 2>&1; then
        command -v update-desktop-database >/dev/null &&
            update-desktop-database -q "$applications" || true
    elif [ -f "$applications/mimeinfo.cache" ]; then
        removed "$applications/mimeinfo.cache"
    fi
fi

echo "$entries" | while read -r kind path; do
    if [ "$kind" = d ] && rmdir "$dest$path" 2>/dev/null; then
        echo "-- Removed: $dest$path/"
    fi
done
exit 0
