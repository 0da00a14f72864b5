#!/bin/sh
# Installs the Debian packages one make target needs, and only those; installs nothing when all
# of them are present already.
#   sh tools/install-deps.sh run     building and running the program (make run, make install)
#   sh tools/install-deps.sh test    and the tests with the outside tools they check against
#   sh tools/install-deps.sh fuzz    and clang with libFuzzer
#   sh tools/install-deps.sh bench   and Google Benchmark with the tools the figures compare with
#   sh tools/install-deps.sh clang   the tests, clang and clang-tidy (make clang, make tidy)
#   sh tools/install-deps.sh web     emscripten and node for the browser build (make web)
#   sh tools/install-deps.sh web-test  and chromium, npm and GoogleTest's sources (make web-test)
set -e
RUN="cmake g++ make pkg-config python3 libsdl2-dev libx11-dev libpng-dev zlib1g-dev console-setup-linux"
# libgl1-mesa-dri: the window's drawing through OpenGL's render targets, tested on the virtual display.
TESTS="libgtest-dev googletest xvfb xauth imagemagick netpbm python3-pil xdotool openbox time
desktop-file-utils shared-mime-info binutils man-db strace mandoc libgl1-mesa-dri"
FUZZ="clang libclang-rt-14-dev"
# The clang build and clang-tidy run the tests too.
CLANG="$TESTS clang libclang-rt-14-dev clang-tidy"
BENCH="libgtest-dev googletest libbenchmark-dev xvfb xauth imagemagick netpbm python3-pil
xdotool time"
# The browser build: Debian's emscripten (its tools run on node) and esbuild (which bundles the
# page's npm packages into its script); node and npm count when they are there at all (a machine
# may have them from elsewhere, and Debian's npm would not go with that node).
WEB="emscripten binaryen esbuild"
command -v node >/dev/null 2>&1 || WEB="$WEB nodejs"
command -v npm >/dev/null 2>&1 || WEB="$WEB npm"
WEB_TEST="$WEB chromium googletest libgtest-dev"
case "${1:-run}" in
    run) PACKAGES="$RUN" ;;
    test) PACKAGES="$RUN $TESTS" ;;
    fuzz) PACKAGES="$RUN $FUZZ" ;;
    bench) PACKAGES="$RUN $BENCH" ;;
    clang) PACKAGES="$RUN $CLANG" ;;
    web) PACKAGES="$RUN $WEB" ;;
    web-test) PACKAGES="$RUN $WEB_TEST" ;;
    web-bench) PACKAGES="$RUN $WEB_TEST $BENCH" ;;
    *) echo "usage: sh tools/install-deps.sh [run|test|fuzz|bench|clang|web|web-test|web-bench]" >&2; exit 2 ;;
esac
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
# What to run by hand when this script cannot install: said at once, and nothing is retried.
cannot_install() {
    echo "install-deps: cannot install the missing packages: $1" >&2
    echo "install-deps: as root, run:  apt-get update && apt-get install -y$missing" >&2
    echo "install-deps: then run the make command again" >&2
    exit 1
}
command -v apt-get >/dev/null 2>&1 || cannot_install "there is no apt-get (a Debian-based system is needed)"
echo "Installing:$missing" | fold -s -w 79
echo "(apt-get's own lines are shown only if it fails)"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    command -v sudo >/dev/null 2>&1 || cannot_install "you are not root and there is no sudo"
    # A password is asked for on a terminal only; elsewhere sudo must not need one.
    if [ -t 0 ]; then SUDO="sudo"; else SUDO="sudo -n"; fi
    $SUDO true 2>/dev/null || cannot_install "sudo did not let you act as root"
fi
# Another apt may hold the lock for a while: only then is it tried again, a few times. The
# front end is set behind sudo, which drops the caller's environment: a package that would ask
# (console-setup's keyboard and character set) takes its defaults, with or without a terminal.
# apt-get's lines go to a log, shown when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3 4 5 6; do
    if $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq >"$log" 2>&1 &&
        $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >>"$log" 2>&1; then
        exit 0
    fi
    cat "$log" >&2
    grep -q -i "lock" "$log" || cannot_install "apt-get failed (above)"
    [ "$attempt" -eq 6 ] && cannot_install "another package manager held apt's lock for a minute"
    echo "apt-get is busy with another program; trying again in 10 seconds" >&2
    sleep 10
done
