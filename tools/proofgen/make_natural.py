# Naturality of a permutation of wires: boxes on every wire slide through it.
#   make_natural.py FOLDER reversal N rotation N
#   reversal  "Boxes slide through the reversal of three wires"
#   rotation  "Boxes slide through the rotation of four wires"
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import bundle, cross, triangle
import targets

def render_col(n, c):
    if c[0] == 'x':
        return cross(n, c[1])
    boxes = c[1]
    cells = []
    w = 0
    while w < n:
        if w in boxes:
            cells.append('[%s]100' % boxes[w]); w += 1
        else:
            k = w
            while k < n and k not in boxes:
                k += 1
            cells.append(bundle(k - w)); w = k
    return ''.join(cells)

def natural(n, names, word):
    cols = [('B', dict((w, names[w]) for w in range(n)))] + [('x', i) for i in word]
    lines = []
    def step(key):
        lines.append('%-7s %s' % (key, '.'.join(render_col(n, c) for c in cols)))
    step('start')
    # one box per column, the top box first
    k = 0
    while len(cols[k][1]) > 1:
        boxes = cols[k][1]
        top = min(boxes)
        cols[k:k + 1] = [('B', {top: boxes[top]}), ('B', dict((w, b) for w, b in boxes.items() if w != top))]
        step('A2r')
        k += 1
    nboxes = k + 1
    # slide the boxes through the crossings, the last box column first
    end = len(cols)
    for b in range(nboxes - 1, -1, -1):
        p = b
        while p + 1 < end and cols[p + 1][0] == 'x':
            (w, name), = cols[p][1].items()
            i = cols[p + 1][1]
            if w == i:
                key, nw = 'B1', i + 1
            elif w == i + 1:
                key, nw = 'B2', i
            elif w < i:
                key, nw = 'A3', w
            else:
                key, nw = 'A3r', w
            cols[p], cols[p + 1] = cols[p + 1], ('B', {nw: name})
            step(key)
            p += 1
        end = p
    # join the box columns, from the right
    while cols[-2][0] == 'B':
        a, b = cols[-2][1], cols[-1][1]
        key = 'A2' if max(a) < min(b) else 'A2lr'
        merged = dict(a); merged.update(b)
        cols[-2:] = [('B', merged)]
        step(key)
    return lines

PROOFS = {
    'reversal': (3, 'fgh', triangle(3), '''# The reversal of three wires is natural: boxes on the three wires may be
# applied before it or, in the reverse order, after it. One box at a time
# slides through the crossings, or past those on other wires.
title   Boxes slide through the reversal of three wires
theorem f, g, h on three wires followed by their reversal equals the reversal followed by h, g, f
theory  symmetric
family  boxes through the reversal of n wires
'''),
    'rotation': (4, 'fghk', [0, 1, 2], '''# Moving the top of four wires to the bottom is natural: boxes on the four
# wires may be applied before the rotation or, rotated, after it.
title   Boxes slide through the rotation of four wires
theorem f, g, h, k on four wires followed by the rotation of the top wire to the bottom equals the rotation followed by g, h, k, f
theory  symmetric
family  boxes through the rotation of n wires
'''),
}

folder, numbers = targets.parse(sys.argv, {'reversal': 'Boxes slide through the reversal of three wires',
                                           'rotation': 'Boxes slide through the rotation of four wires'})
for name, number in numbers.items():
    n, names, word, head = PROOFS[name]
    targets.write(folder, number, head, natural(n, names, word))
