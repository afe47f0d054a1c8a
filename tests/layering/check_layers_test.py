#!/usr/bin/env python3
"""The layer check refuses what each fixture holds, naming each problem and
nothing else: upward_fixture an upward include, an upward link and a file in
no layer; namespace_fixture namespaces that are not their folder's (another
folder's, a look-alike, a plain bjadi holding more than lifted names)."""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
cases = {
    'upward_fixture': [
        'src/low/lower.h:2: includes "high/upper.h" of layer 2',
        'src/stray/stray.h: in no layer',
        'src/low/CMakeLists.txt: lower (layer 1, src/low) links upper of layer 2',
    ],
    'namespace_fixture': [
        "src/low/borrowed.h:2: namespace bjadi::tools is not its folder's bjadi::low",
        "src/low/borrowed.h:5: namespace bjadi::lower is not its folder's bjadi::low",
        "src/low/bare.h:2: namespace bjadi is not its folder's bjadi::low",
        "tools/tool.cpp:4: namespace bjadi::admin is not its folder's bjadi::tools",
    ],
}
failed = False
for fixture, expected in cases.items():
    run = subprocess.run([sys.executable, os.path.join(here, 'check_layers.py'),
                          os.path.join(here, fixture)], capture_output=True, text=True)
    missing = [e for e in expected if e not in run.stdout]
    lines = [l for l in run.stdout.splitlines() if l.strip()]
    if run.returncode != 1 or missing or len(lines) != len(expected) + 1:
        print(fixture, run.stdout, run.stderr, sep='\n')
        print('exit', run.returncode, 'missing', missing)
        failed = True
if failed:
    sys.exit(1)
print('OK')
