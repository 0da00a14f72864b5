#!/bin/sh
# Runs the same key scripts on two builds of the program and compares what they leave, byte for
# byte: every dump (display memory and colour registers) taken along the way, the exit status and
# standard error, the printouts, and the whole demo workspace after the run (palettes saved,
# descriptions rewritten, backgrounds imported, pictures exported).
#
# Usage: tools/compare_behaviour.sh BASE_BUILD_DIR NEW_BUILD_DIR
# Each build directory holds the vgapal binary and the demo workspace (demo/) the build makes.
# Exit status 0 when every run matches, 1 when one differs (the differing files are named).
set -e
if [ $# -ne 2 ]; then
    echo "usage: $0 BASE_BUILD_DIR NEW_BUILD_DIR" >&2
    exit 2
fi
base_build=$(cd "$1" && pwd)
new_build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vgapal-compare.XXXXXX")
# COMPARE_KEEP=1 keeps the runs for a look. COMPARE_NEW_OPTIONS adds options to the new build's
# runs (-q, when only the new build shows notices on standard error).
if [ -z "$COMPARE_KEEP" ]; then trap 'rm -rf "$work"' EXIT; else echo "runs kept in $work"; fi

# Each script: a name, then the keys. D:NAME takes a dump named NAME.
# Entries of the demo's selector: root, parent, MORE, then the files of the wanted extension.
PICK_4="Down Down Down Enter"
EDIT="Enter $PICK_4 D:starter $PICK_4 D:editor"
SCRIPTS="
menu|D:title Down D:menu1 Down Down D:menu3 Down D:menu0 Up D:menu3b Up Up Up Esc D:quit
selector|Enter D:list Down Down Enter D:more Enter D:back Up Enter D:root Down Enter Esc D:esc Esc
levels|$EDIT R R R G G b D:rgb r r g B PgUp PgUp D:lighter PgDn D:darker Right Right Down D:moved Up Left Left Left D:wrapped F2 D:hidden F2 Right F7 D:restored Esc \"n\" Enter Esc
help|$EDIT F1 D:help Esc D:after-help F5 D:cleared Esc \"n\" Enter Esc
strip|$EDIT F3 D:f3-list Down Down Down Enter D:strip F10 D:right F10 F10 F10 F10 F10 D:wrap F9 D:left F3 Esc D:f3-esc Esc \"n\" Enter Esc
preview|$EDIT F4 D:f4-list Down Down Down Enter D:castle F4 Down Down Down Down Enter D:hills F4 Esc D:f4-esc Esc \"n\" Enter Esc
ranges|$EDIT Right Right \"s\" Right Right Right Right Enter D:spread \"x\" Down Enter D:exchange \"c\" Up Up Enter D:copy \"S\" Esc \"y\" Enter D:saved Esc
describe|$EDIT Ins \"Sky at dawn\" Left Left Backspace Home Del End Enter D:described Right Ins Esc Esc \"y\" Enter Esc
flash|$EDIT Right F8 wait:1 D:white wait:1 D:black wait:1 D:own R D:after Esc \"n\" Enter Esc
print|$EDIT F6 D:printed Esc \"n\" Enter Esc
import|Down Enter D:pcx-list Down Down Down Down Enter D:imported Down Enter Down Down Down Enter D:refused Enter D:menu Esc
export|Down Down Enter $PICK_4 D:exported Down Down Enter Esc D:export-esc Esc
"

# Runs one script on one build; what it leaves goes to $work/NAME.WHICH/.
run_script() {
    build=$1 which=$2 name=$3 keys=$4 options=$5
    out="$work/$name.$which"
    mkdir -p "$out/dumps"
    cp -R "$build/demo" "$out/drive"
    rm -f "$out/drive/.stamp"
    printf '%s\n' "$keys" | sed "s#D:\\([A-Za-z0-9_-]*\\)#dump:$out/dumps/\\1#g" >"$out/keys"
    status=0
    (cd "$out/drive" && env -u DISPLAY -u WAYLAND_DISPLAY "$build/vgapal" $options --root "$out/drive" \
        --printer "$out/printer" --headless --keys "$out/keys") >"$out/stdout" 2>"$out/stderr" ||
        status=$?
    echo "$status" >"$out/status"
    # The printout's title ends with the host's date and time: the one part that may differ.
    if [ -f "$out/printer" ]; then
        sed -i 's#[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]#DATE TIME#' "$out/printer"
    fi
    rm "$out/keys"
}

failed=0
runs=0
echo "$SCRIPTS" | while IFS='|' read -r name keys; do
    [ -n "$name" ] || continue
    run_script "$base_build" base "$name" "$keys"
    run_script "$new_build" new "$name" "$keys" "$COMPARE_NEW_OPTIONS"
    dumps=$(ls "$work/$name.new/dumps" | wc -l)
    if diff -r "$work/$name.base" "$work/$name.new" >"$work/$name.diff" 2>&1; then
        echo "same: $name ($dumps dumps, exit status $(cat "$work/$name.new/status"))"
    else
        echo "DIFFERENT: $name"
        sed 's#^#    #' "$work/$name.diff"
        echo 1 >"$work/failed"
    fi
done
if [ -f "$work/failed" ]; then
    exit 1
fi
echo "every run alike"
