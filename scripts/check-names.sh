#!/usr/bin/env bash
# Fails when two files under src/, tests/, tools/ or bench/ share a name (letter case aside), so
# a name found in a log, a stack or a search leads to one file. Names every folder of its kind
# has (main.cpp, CMakeLists.txt, README.md, a page's package files) and fuzz corpora are exempt.
set -euo pipefail
cd "$(dirname "$0")/.."
repeated=$(find src tests tools bench -type f \
        -not -path '*/corpus/*' -not -path '*/node_modules/*' \
        -not -name main.cpp -not -name CMakeLists.txt -not -name README.md \
        -not -name package.json -not -name package-lock.json |
    awk -F/ '{ name = tolower($NF); paths[name] = paths[name] " " $0; count[name]++ }
             END { for (n in count) if (count[n] > 1) print n ":" paths[n] }' | sort)
if [ -n "$repeated" ]; then
    echo "file names repeat; rename one of each so it says what it holds:" >&2
    echo "$repeated" >&2
    exit 1
fi
