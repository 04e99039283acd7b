#!/usr/bin/env python3
# Writes the largest inputs that the lesson, project-state and project-file readers can be handed: deep nesting, many
# thousands of values, blocks of zeros and empty blocks, each a few kilobytes once compressed. Run from the
# repository: tests/fuzz/make_large_cases.py tests/fuzz/cases
import lzma, zlib, struct, os, sys
root = sys.argv[1]
def u29(v):
    if v < 0x80: return bytes([v])
    if v < 0x4000: return bytes([0x80 | v >> 7, v & 0x7F])
    if v < 0x200000: return bytes([0x80 | v >> 14, 0x80 | (v >> 7) & 0x7F, v & 0x7F])
    return bytes([0x80 | (v >> 22) & 0x7F, 0x80 | (v >> 15) & 0x7F, 0x80 | (v >> 8) & 0x7F, v & 0xFF])
def array(items):  # a dense AMF3 array
    return b'\x09' + u29(len(items) << 1 | 1) + b'\x01' + b''.join(items)
def text(s):
    b = s.encode(); return struct.pack('>H', len(b)) + b
def part(b): return struct.pack('>I', len(b)) + b
def payload(ani=b'', awd=b'', app=b'', extras=b'\x0a\x0b\x01\x01', asset=b'', encoder='SA_0.01'):
    return text(encoder) + part(awd) + part(ani) + part(app) + part(extras) + part(asset)
def alone(b): return lzma.compress(b, format=lzma.FORMAT_ALONE, preset=9)
def deflated(b):
    c = zlib.compressobj(9, zlib.DEFLATED, -15); raw = c.compress(b) + c.flush()
    return zlib.compress(raw, 9)
def nested(depth): return b'\x09\x03\x01' * depth + b'\x01'
def many_empty(n): return b'\x09' + u29(n << 1 | 1) + b'\x01' + b'\x09\x01\x01' * n
def many_members(n):  # an anonymous dynamic object with n members, each an empty anonymous object
    out = [b'\x0a\x0b\x01']
    for i in range(n):
        name = ('a%d' % i).encode()
        out.append(u29(len(name) << 1 | 1) + name + b'\x0a\x01')  # traits by reference: the first
    out.append(b'\x01')
    return b''.join(out)
def record(alias, body):  # a dynamic typed object of one member "animables"
    a = alias.encode(); n = b'animables'
    return b'\x0a\x0b' + u29(len(a) << 1 | 1) + a + u29(len(n) << 1 | 1) + n + body + b'\x01'
def header(ext='lpl'): return text(ext) + text('0.1.0') + text('31/12/2026 02:30')
cases = {
  'lesson_payload': {
    'large-zeros-animation': payload(alone(bytes(64 << 20))),
    'large-deep-animation': payload(alone(nested(100000))),
    'large-empty-lists-animation': payload(alone(many_empty(3_000_000))),
    'large-many-animables': payload(alone(record('v001.AnimationData', many_members(30000)))),
    'large-empty-blocks': payload(b'', extras=b'', encoder='SA_0.01') + bytes(64),
    'large-zero-extras': payload(b'', extras=bytes(64 << 10)),
    'large-deep-extras': payload(b'', extras=nested(3000)),
  },
  'project_state': {
    'large-deep-state': text('2.0') + b'\x0c' + u29(len(nested(3000)) << 1 | 1) + nested(3000),
    'large-empty-lists-state': text('2.0') + (lambda s: b'\x0c' + u29(len(s) << 1 | 1) + s)(many_empty(30_000)),
    'large-zero-state': text('2.0') + b'\x0c' + u29((64 << 10) << 1 | 1) + bytes(64 << 10),
    'large-unversioned-lists': many_empty(30_000),
  },
  'project_file': {
    'large-zeros-twice-deflated': header() + deflated(bytes(300 << 20)),
    'large-zeros-headerless': deflated(bytes(300 << 20)),
    'large-empty-lists-record': header('smp') + deflated(many_empty(20_000_000)),
    'large-deep-record': header('smp') + deflated(nested(1_000_000)),
    'large-empty-payload': header('smp'),
  },
}
for target, files in cases.items():
    os.makedirs(os.path.join(root, target), exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(root, target, name), 'wb') as f: f.write(data)
        print(target, name, len(data))
