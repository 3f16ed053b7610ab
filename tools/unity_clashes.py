#!/usr/bin/env python3
"""Lists file-local names (anonymous namespaces, file-scope statics) that two
source files of one library define alike. Such files cannot share a unity
batch; since batches shift whenever a file is added, every pair is reported,
not only those that share a batch today.
    tools/unity_clashes.py DIR...   (each DIR: the sources of one library)
    tools/unity_clashes.py --targets BUILD_DIR [PREFIX]
                                    (the sources of each target the build tree
                                     compiles, optionally only those whose
                                     objects lie under PREFIX, e.g. tests/)"""
import os
import re
import sys

DECL = re.compile(
    r'^(?:static\s+|inline\s+|constexpr\s+|const\s+)*'
    r'(?:(?:struct|class|enum(?:\s+class)?|union)\s+(?P<tag>\w+)'
    r'|[\w:<>,\*&\s]+?[\s\*&](?P<name>\w+)\s*(?:\(|\[|=|\{|;))')
NOT_NAMES = {'operator', 'struct', 'class', 'enum', 'union', 'const', 'static'}
# Further names of one declaration: `constexpr UINT kA = 1, kB = 2;`.
MORE_NAMES = re.compile(r',\s*(\w+)\s*=(?!=)')
# An alias may be declared again in one translation unit if it names the
# same type; only aliases of different types clash.
ALIAS = re.compile(r'^using\s+(\w+)\s*=\s*(.+?)\s*;')
ENUMERATOR = re.compile(r'^\s+(k\w+|[A-Z][A-Z0-9_]+)\s*(?:=|,|$)')


def local_names(path):
    names = set()
    depth_anon = []  # brace depth at which each open anonymous namespace began
    depth = 0
    in_enum = False
    for line in open(path, encoding='utf-8', errors='replace'):
        code = line.split('//')[0]
        top = depth == (depth_anon[-1] + 1 if depth_anon else 0)
        if re.match(r'^namespace\s*\{', code):
            depth_anon.append(depth)
        elif depth_anon and top and not in_enum:
            m = DECL.match(code)
            alias = ALIAS.match(code)
            if re.match(r'^using\s+namespace\b', code):
                pass  # a using-directive may be repeated
            elif alias:
                names.add(alias.group(1) + ' = ' + alias.group(2))
            elif m and not code.startswith((' ', '\t', '}', '#')):
                n = m.group('tag') or m.group('name')
                if n and n not in NOT_NAMES and not re.match(r'^\s*enum\s*:', code):
                    names.add(n)
                    if '=' in code and '(' not in code.split('=')[0]:
                        names.update(MORE_NAMES.findall(code))
                if code.lstrip().startswith('enum') and '{' in code and '}' not in code:
                    in_enum = True
        elif not depth_anon and re.match(r'^static\s', code) and depth == 0:
            m = DECL.match(code)
            if m:
                names.add(m.group('tag') or m.group('name'))
        elif in_enum:
            m = ENUMERATOR.match(code)
            if m:
                names.add(m.group(1))
            if '}' in code:
                in_enum = False
        if re.match(r'^#define\s+(\w+)', code) and not path.endswith('.h'):
            names.add('#' + re.match(r'^#define\s+(\w+)', code).group(1))
        depth += code.count('{') - code.count('}')
        while depth_anon and depth <= depth_anon[-1]:
            depth_anon.pop()
    return names


def sources_of_dirs(dirs):
    for top in dirs:
        paths = []
        for root, _, files in os.walk(top):
            paths += [os.path.join(root, f) for f in sorted(files) if f.endswith('.cpp')]
        yield top, paths


def sources_of_targets(build, prefix=''):
    """The C++ sources of each target, read from the build tree's build.ninja."""
    rule = re.compile(r'^build (\S+\.obj|\S+\.o): CXX_COMPILER__(\S+)_\w* (\S+\.cpp)')
    targets = {}
    for line in open(os.path.join(build, 'build.ninja'), encoding='utf-8'):
        m = rule.match(line)
        if m and m.group(1).startswith(prefix):
            targets.setdefault(m.group(2), []).append(m.group(3))
    return sorted(targets.items())


def main(args):
    if args[:1] == ['--targets']:
        groups = sources_of_targets(args[1], args[2] if len(args) > 2 else '')
    else:
        groups = sources_of_dirs(args)
    found = 0
    for _, paths in groups:
        owners = {}
        for p in paths:
            for n in local_names(p):
                owners.setdefault(n, []).append(p)
        # Aliases of one type are one name; of different types, a clash.
        aliases = {}
        for n in list(owners):
            if ' = ' in n:
                aliases.setdefault(n.split(' = ')[0], []).append(n)
        for name, forms in aliases.items():
            if len(forms) > 1:
                owners[name] = sorted({p for f in forms for p in owners[f]})
            for f in forms:
                del owners[f]
        for n, files in sorted(owners.items()):
            if len(files) > 1:
                found += 1
                print(f'{n}: {" ".join(files)}')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
