#!/usr/bin/env python3
"""web/key_wait_free.py on a small program: every way a call can reach the
key wait keeps a function off the list, and only such ways do.

    key_wait_free_test.py   (wasm-as, wasm-dis and wasm-opt on PATH)
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'web', 'key_wait_free.py')

# name -> whether a call can lead from it to the key wait
EXPECTED = {
    'read_key': True,              # calls the wait
    'by_constant_invoke_wait': True,  # invoke of the table entry that is read_key
    'by_variable_invoke': True,    # invoke of an unknown entry of read_key's type
    'through_table': True,         # call_indirect of read_key's type
    'direct_caller': True,         # calls one that reaches it
    'main': True,
    'plain': False,                # read_key's type, but calls nothing
    'by_constant_invoke': False,   # invoke of the table entry that is plain
    'other_type': False,           # call_indirect of a type no waiting function has
    'float_leaf': False,
    # The C library's stream calls through the table reach only its own
    # FILE operations: not read_key, though it has their type.
    '__fwritex': False,
    '__stdio_write': True,         # a FILE operation that waits (a stream of the page's own)
    '__overflow': True,            # the library's call that can reach it
}

PROGRAM = """
(module
 (type $i_i (func (param i32) (result i32)))
 (type $f_v (func (param f32)))
 (type $ii_i (func (param i32 i32) (result i32)))
 (import "env" "volirex_web_wait_key" (func $wait (param i32) (result i32)))
 (import "env" "invoke_ii" (func $invoke_ii (param i32 i32) (result i32)))
 (table 5 5 funcref)
 (elem (i32.const 1) $read_key $plain $float_leaf $__stdio_write)
 (func $read_key (param i32) (result i32) (call $wait (local.get 0)))
 (func $plain (param i32) (result i32) (i32.add (local.get 0) (i32.const 1)))
 (func $float_leaf (param f32) (drop (f32.add (local.get 0) (f32.const 1))))
 (func $by_constant_invoke_wait (param i32) (result i32) (call $invoke_ii (i32.const 1) (local.get 0)))
 (func $by_constant_invoke (param i32) (result i32) (call $invoke_ii (i32.const 2) (local.get 0)))
 (func $by_variable_invoke (param i32) (result i32) (call $invoke_ii (local.get 0) (local.get 0)))
 (func $through_table (param i32) (result i32) (call_indirect (type $i_i) (local.get 0) (local.get 0)))
 (func $other_type (param i32) (call_indirect (type $f_v) (f32.const 2) (local.get 0)))
 (func $__fwritex (param i32) (result i32) (call_indirect (type $i_i) (i32.const 7) (local.get 0)))
 (func $__stdio_write (param i32 i32) (result i32) (call $wait (local.get 0)))
 (func $__overflow (param i32) (result i32) (call_indirect (type $ii_i) (local.get 0) (local.get 0) (i32.const 4)))
 (func $direct_caller (param i32) (result i32) (call $through_table (local.get 0)))
 (func $main (param i32) (result i32)
  (call $other_type (local.get 0))
  (drop (call $by_constant_invoke (local.get 0)))
  (call $direct_caller (local.get 0)))
%s)
"""


def main():
    exports = ''.join(f' (export "{n}" (func ${n}))\n' for n in EXPECTED)
    with tempfile.TemporaryDirectory() as work:
        wat, wasm, listed = (os.path.join(work, n) for n in ('program.wat', 'program.wasm', 'list'))
        with open(wat, 'w') as f:
            f.write(PROGRAM % exports)
        subprocess.run(['wasm-as', '-g', wat, '-o', wasm], check=True)
        subprocess.run([sys.executable, SCRIPT, '--wasm-dis', 'wasm-dis', '--wasm-opt', 'wasm-opt', wasm, listed],
                       check=True, stdout=subprocess.DEVNULL)
        with open(listed) as f:
            names = set(f.read().split(','))
    wrong = [n for n, reaches in EXPECTED.items() if (n in names) == reaches]
    for n in wrong:
        print(f'FAIL: {n} ' + ('listed, though it can reach the key wait' if EXPECTED[n] else 'not listed'))
    if wrong:
        sys.exit(1)
    print('key_wait_free_test: all passed')


if __name__ == '__main__':
    main()
