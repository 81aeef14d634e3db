#!/bin/sh
# What the window benchmark needs on Debian 12, with sudo when not root: an X server without a
# screen (xvfb), a C compiler and SDL's headers for the shim and the floor, and Mesa's GL
# drivers for `run.py --renderer opengl` (llvmpipe on a machine without a GPU). The game itself
# needs none of them.
set -e
packages="xvfb gcc libsdl2-dev libgl1-mesa-dri"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
# shellcheck disable=SC2086
$sudo apt-get install -y $missing
