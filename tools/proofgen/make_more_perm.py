# "Reversal of 6 wires by halves": bubble sort on six wires equals reversing
# each half and crossing the halves.
#   make_more_perm.py FOLDER halves N
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import WordProof, transform, triangle, cross
import targets

K = 3

def block(k, off=0):
    w = []
    for i in range(k):
        for j in range(k - 1 + i, i - 1, -1):
            w.append(j + off)
    return w

def grid_of(n, word):
    return '.'.join(cross(n, i) for i in word)

def halves(k):
    n = 2 * k
    rhs = triangle(k) + [i + k for i in triangle(k)] + block(k)
    p = WordProof(n, triangle(n))
    moves = []
    transform(triangle(n), rhs, 0, n, moves)
    p.apply_moves(moves)
    assert p.word() == rhs
    # B10 folds the nine crossings of three wires over three into one bundle crossing.
    first = grid_of(n, triangle(k) + [i + k for i in triangle(k)])
    lines = list(p.lines) + ['%-7s %s' % ('B10', first + '.x%d%d' % (k, k))]
    head = '''# Reversing %d wires, drawn as bubble sort, equals reversing the top %d and
# the bottom %d wires and then crossing the two halves. Braid moves turn the
# one network into the other; the crossings of the halves then join into one
# bundle crossing.
title   Reversal of %d wires by halves
theorem the reversal of %d wires equals the reversals of both halves followed by the crossing of the halves
theory  symmetric
family  reversal of n wires by halves
''' % (n, k, k, n, n)
    return head, lines

folder, numbers = targets.parse(sys.argv, {'halves': 'Reversal of 6 wires by halves'})
targets.write(folder, numbers['halves'], *halves(K))
