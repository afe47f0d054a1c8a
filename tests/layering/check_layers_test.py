#!/usr/bin/env python3
"""The layer check refuses an upward include, an upward link and a file in
no layer, naming each (upward_fixture holds one of each)."""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
run = subprocess.run([sys.executable, os.path.join(here, 'check_layers.py'),
                      os.path.join(here, 'upward_fixture')], capture_output=True, text=True)
expected = [
    'src/low/lower.h:2: includes "high/upper.h" of layer 2',
    'src/stray/stray.h: in no layer',
    'src/low/CMakeLists.txt: lower (layer 1, src/low) links upper of layer 2',
]
missing = [e for e in expected if e not in run.stdout]
lines = [l for l in run.stdout.splitlines() if l.strip()]
if run.returncode != 1 or missing or len(lines) != len(expected) + 1:
    print(run.stdout, run.stderr, sep='\n')
    print('exit', run.returncode, 'missing', missing)
    sys.exit(1)
print('OK')
