#!/usr/bin/env python3
"""Counts the includes between the folders of src/game/ and lists the pairs that include each
other. A line "a -> b n" means n include lines in a/ name a header of b/."""
import collections
import os
import re

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'game')
include = re.compile(r'\s*#include "game/([^/"]+)/')
counts = collections.Counter()
for folder, _, files in os.walk(root):
    owner = os.path.relpath(folder, root).split(os.sep)[0]
    for name in files:
        if not name.endswith(('.cpp', '.hpp')):
            continue
        with open(os.path.join(folder, name), encoding='utf-8') as text:
            for line in text:
                found = include.match(line)
                if found and found.group(1) != owner:
                    counts[(owner, found.group(1))] += 1
for (a, b), n in sorted(counts.items()):
    print(f'{a:11} -> {b:11} {n}')
pairs = sorted({tuple(sorted(p)) for p in counts if (p[1], p[0]) in counts})
print(f'two-way pairs: {len(pairs)}')
for a, b in pairs:
    print(f'  {a} <-> {b}: {counts[(a, b)]} / {counts[(b, a)]}')
