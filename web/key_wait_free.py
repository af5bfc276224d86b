#!/usr/bin/env python3
"""The functions of the page that can never be on the stack at a key wait.

    key_wait_free.py --wasm-dis WASM_DIS --wasm-opt WASM_OPT PROGRAM.wasm LIST

PROGRAM.wasm is the page's program linked without the key wait's unwinding
and with its function names. LIST receives the functions that cannot reach
the key wait, for the link's ASYNCIFY_REMOVE: only the others are made able
to sleep, which is most of the program's weight saved.

The call graph is read from the program's text and over-approximated where
it cannot be known: a call through the table (call_indirect, or an invoke_*
whose target is not a constant) may reach every function of the table with
the same type. A function is listed only if no path of that graph leads from
it to the key wait. Then the unwinding pass itself is run with the list and
must still find every function that can reach the wait able to change its
state: a list that it read otherwise (names split at a comma, a '*' of a
name taken as a wildcard) fails the build instead of the page.
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

KEY_WAIT = 'volirex_web_wait_key'
# The runtime's own calls through the table: the C library's streams call
# their FILE's operations (and printf its float writer), the C++ ABI the
# methods of its type_info classes. The page gives neither a callback of its
# own (no fopencookie, no type_info of its own), so these calls reach only
# the runtime's functions below, never the program's; by type alone, every
# snprintf would seem to reach the key wait through the program's functions
# of a FILE operation's type.
RUNTIME_CALLERS = {
    '__fwritex', '__overflow', '__toread', '__towrite', '__uflow', '__vfprintf_internal', 'printf_core',
    'pop_arg', 'close_file', '__stdio_exit', 'fflush', 'fclose', 'fseeko', '__fseeko_unlocked', 'ftello',
    '__ftello_unlocked', 'fread', 'out', 'vfprintf', '__cxa_can_catch', '__dynamic_cast',
}
RUNTIME_CALLER = re.compile(r'__cxxabiv1::')
RUNTIME_TARGET = re.compile(r'(__stdio_|__stdout_|__emscripten_stdout_|sn_write$|__string_read$|string_read$'
                            r'|fmt_fp$|pop_arg_long_double$|__cxxabiv1::)')
# A program that gives the streams a callback of its own breaks the rule.
OWN_STREAMS = ('fopencookie', 'funopen')
WASM_TYPES = {'v': None, 'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}


def runtime_caller(name):
    return name in RUNTIME_CALLERS or RUNTIME_CALLER.match(name) is not None


def unescape(name):
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = re.findall(r'\(param (?:\$\S+ )?([^()]*)\)', text)
    results = re.findall(r'\(result ([^()]*)\)', text)
    return (tuple(' '.join(params).split()), tuple(' '.join(results).split()))


def invoke_signature(name):
    # invoke_vii calls a function of the table returning nothing (v) with two i32 (i).
    codes = name[len('invoke_'):]
    result = WASM_TYPES[codes[0]]
    return (tuple(WASM_TYPES[c] for c in codes[1:]), (result,) if result else ())


def call_graph(text):
    """Callers of each function, imports and the table resolved by type."""
    types, signatures, imports, table, exports = {}, {}, {}, {}, {}
    direct = collections.defaultdict(set)    # function -> callees
    by_type = collections.defaultdict(set)   # function -> signatures it calls through the table
    current = None
    lines = text.split('\n')
    for i, line in enumerate(lines):
        if line.startswith(' (type '):
            m = re.match(r' \(type \$(\S+) \(func(.*)\)\)$', line)
            types[m.group(1)] = signature(m.group(2))
        elif line.startswith(' (import '):
            m = re.match(r' \(import "[^"]*" "([^"]*)" \(func \$(\S+)(.*)\)\)$', line)
            if m:
                name = unescape(m.group(2))
                imports[name] = m.group(1)
                signatures[name] = signature(m.group(3))
        elif line.startswith(' (func '):
            m = re.match(r' \(func \$(\S+)(.*)$', line)
            current = unescape(m.group(1))
            signatures[current] = signature(m.group(2))
        elif line.startswith(' (elem '):
            m = re.match(r' \(elem (?:\$\S+ )?\(i32\.const (\d+)\)((?: \$\S+)*)\)$', line)
            if not m:
                raise SystemExit('key_wait_free: a table segment of a form not understood: ' + line[:80])
            for k, name in enumerate(m.group(2).split()):
                table[int(m.group(1)) + k] = unescape(name[1:])
        elif line.startswith(' (export '):
            m = re.match(r' \(export "([^"]*)" \(func \$(\S+)\)\)$', line)
            if m:
                exports[m.group(1)] = unescape(m.group(2))
        elif current is not None and '(call' in line:
            m = re.search(r'\(call \$(\S+)', line)
            if m:
                callee = unescape(m.group(1))
                if imports.get(callee, '').startswith('invoke_'):
                    # Its first operand is the function it calls: a table index.
                    target = re.match(r'\s*\(i32\.const (\d+)\)$', lines[i + 1])
                    if target:
                        direct[current].add(('table', int(target.group(1))))
                    else:
                        by_type[current].add((runtime_caller(current), invoke_signature(imports[callee])))
                else:
                    direct[current].add(('function', callee))
            m = re.search(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)', line)
            if m:
                by_type[current].add((runtime_caller(current), types[m.group(1)]))
            elif 'call_indirect' in line or 'return_call' in line or 'call_ref' in line:
                raise SystemExit('key_wait_free: a call of a form not understood: ' + line.strip()[:80])
    in_table = collections.defaultdict(set)
    for name in table.values():
        in_table[signatures[name]].add(name)
    callers = collections.defaultdict(set)
    for caller, callees in direct.items():
        for kind, callee in callees:
            callers[table[callee] if kind == 'table' else callee].add(caller)
    for caller, sigs in by_type.items():
        for runtime, sig in sigs:
            for callee in in_table[sig]:
                if not runtime or RUNTIME_TARGET.match(callee):
                    callers[callee].add(caller)
    defined = [f for f in signatures if f not in imports]
    own = [f for f in OWN_STREAMS if f in signatures]
    if own:
        raise SystemExit('key_wait_free: the program gives the streams functions of its own (' + own[0] + ')')
    wait = next((f for f, field in imports.items() if field == KEY_WAIT), None)
    return callers, defined, exports, wait


def reaching(callers, start):
    seen, todo = {start}, [start]
    while todo:
        for caller in callers[todo.pop()]:
            if caller not in seen:
                seen.add(caller)
                todo.append(caller)
    return seen


def balanced(name):
    for opening, closing in ('()', '<>', '[]', '{}'):
        depth = 0
        for ch in name:
            depth += (ch == opening) - (ch == closing)
            if depth < 0:
                return False
        if depth:
            return False
    return True


def as_pattern(name):
    # The pass reads '*' as any run of characters.
    return re.compile('.*'.join(re.escape(part) for part in name.split('*')), re.DOTALL)


def removable(defined, reach):
    listed = []
    for name in defined:
        if name in reach or not balanced(name):
            continue
        if '*' in name:
            pattern = as_pattern(name)
            if any(pattern.fullmatch(r) for r in reach):
                continue
        listed.append(name)
    return listed


def check_with_pass(wasm_opt, program, list_file, reach, defined):
    """Every function that can reach the wait must still be one the pass unwinds."""
    env = dict(os.environ, BINARYEN_CORES='1')  # its report one line at a time
    run = subprocess.run([wasm_opt, program, '--asyncify',
                          '--pass-arg=asyncify-imports@env.' + KEY_WAIT + ',env.invoke_*',
                          '--pass-arg=asyncify-removelist@@' + list_file,
                          '--pass-arg=asyncify-verbose', '-o', os.devnull],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        raise SystemExit('key_wait_free: the unwinding pass refused the list:\n' + run.stdout[-2000:])
    changing, ignored = set(), set()
    for line in run.stdout.split('\n'):
        m = re.match(r'\[asyncify\] (.*) can change the state', line)
        if m:
            changing.add(unescape(m.group(1)))
        m = re.match(r'\[asyncify\] (.*) is in the remove-list', line)
        if m:
            ignored.add(unescape(m.group(1)))
    wrong = sorted(f for f in reach if f in defined and (f not in changing or f in ignored))
    if wrong:
        raise SystemExit('key_wait_free: the list would keep these from unwinding: ' + '; '.join(wrong[:5]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--wasm-dis', required=True)
    parser.add_argument('--wasm-opt', required=True)
    parser.add_argument('program')
    parser.add_argument('list')
    a = parser.parse_args()
    text = subprocess.run([a.wasm_dis, a.program], check=True, stdout=subprocess.PIPE, text=True).stdout
    callers, defined, exports, wait = call_graph(text)
    if wait not in callers:
        raise SystemExit('key_wait_free: nothing calls ' + KEY_WAIT)
    reach = reaching(callers, wait)
    if exports.get('main') not in reach:
        raise SystemExit('key_wait_free: main does not reach the key wait: the call graph is wrong')
    # Listed only what survives the link's optimisation before the unwinding:
    # a name it has inlined away would be a warning of the link, nothing more.
    with tempfile.TemporaryDirectory() as scratch:
        optimised = os.path.join(scratch, 'optimised.wasm')
        subprocess.run([a.wasm_opt, a.program, '-O3', '-g', '-o', optimised], check=True)
        text = subprocess.run([a.wasm_dis, optimised], check=True, stdout=subprocess.PIPE, text=True).stdout
    surviving = {unescape(m) for m in re.findall(r'^ \(func \$(\S+)', text, re.MULTILINE)}
    listed = removable([f for f in defined if f in surviving], reach)
    with tempfile.NamedTemporaryFile('w', dir=os.path.dirname(os.path.abspath(a.list)), delete=False) as out:
        out.write(','.join(listed))
    try:
        check_with_pass(a.wasm_opt, a.program, out.name, reach, set(defined))
        os.replace(out.name, a.list)
    finally:
        if os.path.exists(out.name):
            os.remove(out.name)
    print(f'key_wait_free: {len(reach) - 1} of {len(defined)} functions can reach the key wait, '
          f'{len(listed)} listed as never on its stack')


if __name__ == '__main__':
    main()
