import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import *
from reversal import triangle

out = sys.argv[1]

def block(k, off=0):
    w = []
    for i in range(k):
        for j in range(k - 1 + i, i - 1, -1):
            w.append(j + off)
    return w

def grid_of(n, word):
    return '.'.join(cross(n, i) for i in word)

def write(number, head, lines):
    open('%s/%d.proof' % (out, number), 'w').write(head + '\n' + '\n'.join(lines) + '\n')
    print(number, len(lines), max(len(l) for l in lines))

BLOCK_RULE = {2: None, 3: 'B10', 4: 'B11'}

def halves(number, k):
    n = 2 * k
    rhs = triangle(k) + [i + k for i in triangle(k)] + block(k)
    p = WordProof(n, triangle(n))
    moves = []
    transform(triangle(n), rhs, 0, n, moves)
    p.apply_moves(moves)
    assert p.word() == rhs
    lines = list(p.lines)
    first = grid_of(n, triangle(k) + [i + k for i in triangle(k)])
    if k == 2:
        # the middle two crossings of the block share a column, then join
        lines.append('%-7s %s' % ('A2', first + '.-x-.xx.-x-'))
        lines.append('%-7s %s' % ('B7', first + '.x22'))
    else:
        lines.append('%-7s %s' % (BLOCK_RULE[k], first + '.x%d%d' % (k, k)))
    head = '''# Reversing %d wires, drawn as bubble sort, equals reversing the top %d and
# the bottom %d wires and then crossing the two halves. Braid moves turn the
# one network into the other; the crossings of the halves then join into one
# bundle crossing.
title   Reversal of %d wires by halves
theorem the reversal of %d wires equals the reversals of both halves followed by the crossing of the halves
theory  symmetric
''' % (n, k, k, n, n)
    write(number, head, lines)

def pairs_braid(number):
    n = 6
    def xp(off):
        return [off + 1, off, off + 2, off + 1]
    lhs = xp(0) + xp(2) + xp(0)
    rhs = xp(2) + xp(0) + xp(2)
    def joined(off):
        # the crossing of a pair over a pair with its middle two crossings in one column
        mid = bundle(off) + 'xx' + bundle(n - 4 - off)
        return '.'.join([cross(n, off + 1), mid, cross(n, off + 1)])
    lines = ['start   x22--.--x22.x22--']
    lines.append('B7r     ' + joined(0) + '.--x22.x22--')
    lines.append('A2r     ' + grid_of(n, xp(0)) + '.--x22.x22--')
    lines.append('B7r     ' + grid_of(n, xp(0)) + '.' + joined(2) + '.x22--')
    lines.append('A2r     ' + grid_of(n, xp(0) + xp(2)) + '.x22--')
    lines.append('B7r     ' + grid_of(n, xp(0) + xp(2)) + '.' + joined(0))
    lines.append('A2r     ' + grid_of(n, lhs))
    p = WordProof(n, lhs)
    moves = []
    transform(lhs, rhs, 0, n, moves)
    p.apply_moves(moves)
    assert p.word() == rhs
    lines += p.lines[1:]
    lines.append('%-7s %s' % ('A2', joined(2) + '.' + grid_of(n, xp(0) + xp(2))))
    lines.append('%-7s %s' % ('B7', '--x22.' + grid_of(n, xp(0) + xp(2))))
    lines.append('%-7s %s' % ('A2', '--x22.' + joined(0) + '.' + grid_of(n, xp(2))))
    lines.append('%-7s %s' % ('B7', '--x22.x22--.' + grid_of(n, xp(2))))
    lines.append('%-7s %s' % ('A2', '--x22.x22--.' + joined(2)))
    lines.append('%-7s %s' % ('B7', '--x22.x22--.--x22'))
    head = '''# The braid relation for three strands of two wires each. Every crossing of
# two pairs splits into four single crossings; braid moves rearrange the
# twelve crossings; then they join into crossings of pairs again.
title   The braid relation for pairs of wires
theorem for pairs of wires A, B, C: crossing A over B, A over C, then B over C equals crossing B over C, A over C, then A over B
theory  symmetric
'''
    write(number, head, lines)

halves(62, 2); halves(63, 3); halves(64, 4)
pairs_braid(65)
