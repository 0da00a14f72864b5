#!/bin/sh
# Installs what the browser tests run on from npm: puppeteer-core at the version of
# tests/web_browser/package-lock.json (npm ci), into tests/web_browser/node_modules. It drives
# the chromium of the system; it downloads no browser. Nothing is done when the installed
# packages match the lock file already.
set -e
cd "$(dirname "$0")/../tests/web_browser"
if [ -f node_modules/.package-lock.json ] && cmp -s package-lock.json node_modules/.vgapal-lock; then
    exit 0
fi
echo "Installing the browser tests' npm packages (puppeteer-core)"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts
cp package-lock.json node_modules/.vgapal-lock
