#!/usr/bin/env bash
# Installs what the browser build and its tests need, with sudo when not root: Debian's
# emscripten, tclsh (SQLite makes its one-file source with it), DejaVu, Chromium and Node.js,
# and a deb-src entry for Debian's mirror so apt-get source finds the libraries' sources.
set -euo pipefail
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
need=()
for p in emscripten tcl dpkg-dev fonts-dejavu-core chromium nodejs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || need+=("$p")
done
# Node.js may come from elsewhere than Debian; npm too.
if command -v node >/dev/null; then
    need=("${need[@]/nodejs/}")
fi
command -v npm >/dev/null || need+=(npm)
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "== setup-web: adding a deb-src entry for Debian's mirror"
    $sudo tee /etc/apt/sources.list.d/glimmerfizz-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    need+=(update-only)
fi
need=($(printf '%s\n' "${need[@]}" | grep -v '^$' || true))
if [ ${#need[@]} -gt 0 ]; then
    echo "== setup-web: installing ${need[*]}"
    $sudo apt-get update -q >/dev/null
    pkgs=($(printf '%s\n' "${need[@]}" | grep -v '^update-only$' || true))
    [ ${#pkgs[@]} -gt 0 ] && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${pkgs[@]}" >/dev/null
fi
exit 0
