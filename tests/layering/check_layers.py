#!/usr/bin/env python3
"""Checks that dependencies go down the layers listed in README's Layout.

Every #include "..." under src/ and tools/ must name a header of the
including file's own layer or of a layer listed before it, and every CMake
library may link only to libraries of its own layer or below. A file's code
lives in its folder's namespace: bjadi:: and the last name of the Layout path
that holds it (src/store/stock is bjadi::store, tools/ is bjadi::tools), or a
namespace nested in it; a plain `namespace bjadi` may only lift names with
using-declarations and namespace aliases.

Usage: check_layers.py SOURCE_DIR
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.c', '.cc', '.cpp', '.inc')


def read_layers(readme):
    """The layers of the Layout section: a list of path lists, bottom-up."""
    text = open(readme, encoding='utf-8').read()
    section = re.search(r'^## Layout\n(.*?)(?=^## |\Z)', text, re.S | re.M)
    if not section:
        sys.exit(f'{readme}: no "## Layout" section')
    layers = []
    current = None
    for line in section.group(1).splitlines():
        if re.match(r'\d+\.\s', line):
            current = []
            layers.append(current)
        elif not line.startswith(' '):
            current = None
        if current is not None:
            current += [p.rstrip('/') for p in re.findall(r'`((?:src|tools)[^`]*)`', line)]
    if not layers:
        sys.exit(f'{readme}: the Layout lists no numbered layers')
    return layers


class Layers:
    def __init__(self, layers):
        self.layers = layers

    def of(self, path):
        """Index of the layer holding `path` (relative to the root), or None."""
        best, best_len = None, -1
        for index, paths in enumerate(self.layers):
            for p in paths:
                if (path == p or path.startswith(p + '/')) and len(p) > best_len:
                    best, best_len = index, len(p)
        return best

    def holder(self, path):
        """The Layout path that holds `path`, or None."""
        best = None
        for paths in self.layers:
            for p in paths:
                if (path == p or path.startswith(p + '/')) and (best is None or len(p) > len(best)):
                    best = p
        return best

    def name(self, index):
        return ', '.join(self.layers[index])


def source_files(root):
    for top in ('src', 'tools'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, f), root)


def resolve(root, including, header):
    """The file an #include "header" names, relative to root, or None."""
    for candidate in (os.path.join(os.path.dirname(including), header),
                      os.path.join('src', header)):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check_includes(root, layers, problems):
    count = 0
    for path in source_files(root):
        own = layers.of(path)
        if own is None:
            problems.append(f'{path}: in no layer of README\'s Layout')
            continue
        text = open(os.path.join(root, path), encoding='utf-8', errors='replace').read()
        for number, line in enumerate(text.splitlines(), 1):
            m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
            if not m:
                continue
            count += 1
            target = resolve(root, path, m.group(1))
            other = layers.of(target) if target else None
            if other is not None and other > own:
                problems.append(f'{path}:{number}: includes "{m.group(1)}" of layer {other + 1} '
                                f'({layers.name(other)}) above its own layer {own + 1} ({layers.name(own)})')
    return count


def cmake_commands(text, name):
    text = re.sub(r'#[^\n]*', '', text)
    for m in re.finditer(r'\b' + name + r'\s*\(([^)]*)\)', text):
        yield m.group(1).split()


def check_links(root, layers, problems):
    lists = []
    for top in ('src', 'tools'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            if 'CMakeLists.txt' in files:
                lists.append(os.path.relpath(os.path.join(folder, 'CMakeLists.txt'), root))
    library_layer = {}
    aliases = []
    for path in lists:
        text = open(os.path.join(root, path), encoding='utf-8').read()
        own = layers.of(path)
        for args in cmake_commands(text, 'add_library'):
            if len(args) >= 3 and args[1] == 'ALIAS':
                aliases.append((args[0], args[2]))
            elif args and own is not None:
                library_layer[args[0]] = own
    for alias, real in aliases:
        if real in library_layer:
            library_layer[alias] = library_layer[real]
    count = 0
    for path in lists:
        text = open(os.path.join(root, path), encoding='utf-8').read()
        for args in cmake_commands(text, 'target_link_libraries'):
            if not args or args[0] not in library_layer:
                continue
            own = library_layer[args[0]]
            for lib in args[1:]:
                if lib not in library_layer:
                    continue
                count += 1
                if library_layer[lib] > own:
                    problems.append(f'{path}: {args[0]} (layer {own + 1}, {layers.name(own)}) links '
                                    f'{lib} of layer {library_layer[lib] + 1} ({layers.name(library_layer[lib])})')
    return count


NAMESPACE = re.compile(r'^[ \t]*namespace\s+(bjadi(?:::\w+)*)\s*\{', re.M)
LIFTING = re.compile(r'(using\s|namespace\s+\w+\s*=)')


def block_body(text, start):
    """The text between the brace at `start` and the brace that closes it."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == '{':
            depth += 1
        elif text[i] == '}':
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    return text[start + 1:]


def only_lifts_names(body):
    for line in body.splitlines():
        line = line.strip()
        if line and not line.startswith('//') and not LIFTING.match(line):
            return False
    return True


def check_namespaces(root, layers, problems):
    count = 0
    for path in source_files(root):
        holder = layers.holder(path)
        if holder is None:
            continue
        own = 'bjadi::' + os.path.basename(holder)
        text = open(os.path.join(root, path), encoding='utf-8', errors='replace').read()
        for m in NAMESPACE.finditer(text):
            count += 1
            name = m.group(1)
            if name == own or name.startswith(own + '::'):
                continue
            if name == 'bjadi' and only_lifts_names(block_body(text, m.end() - 1)):
                continue
            number = text.count('\n', 0, m.start()) + 1
            problems.append(f'{path}:{number}: namespace {name} is not its folder\'s {own}')
    return count


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    layers = Layers(read_layers(os.path.join(root, 'README.md')))
    problems = []
    includes = check_includes(root, layers, problems)
    links = check_links(root, layers, problems)
    namespaces = check_namespaces(root, layers, problems)
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} dependencies or namespaces against README\'s Layout')
        return 1
    print(f'OK: {includes} includes, {links} library links and {namespaces} namespaces '
          f'follow {len(layers.layers)} layers')
    return 0


if __name__ == '__main__':
    sys.exit(main())
