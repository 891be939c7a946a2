import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import *
from reversal import triangle

out = sys.argv[1]
def write(number, head, p):
    open('%s/%d.proof' % (out, number), 'w').write(p.text(head))
    print(number, len(p.lines), max(len(l) for l in p.lines))

def rotation(number, n):
    p = WordProof(n, list(range(n-1)) * n)
    reduce_proof(p, n)
    write(number, '''# Moving the top wire of %d to the bottom, %d times over, gives every wire
# back its place. Each rotation is a staircase of single crossings; braid
# moves bring equal crossings together until they cancel in pairs.
title   The rotation of %d wires has order %d
theorem the cyclic shift of %d wires, repeated %d times, is the identity
theory  symmetric
''' % (n, n, n, n, n, n), p)

def brick(number, n):
    t = triangle(n)
    b = []
    for layer in range(n):
        b += list(range(layer % 2, n-1, 2))
    p = WordProof(n, t)
    moves = []
    transform(t, b, 0, n, moves)
    p.apply_moves(moves)
    assert p.word() == b
    write(number, '''# Two sorting networks for %d wires: bubble sort (the top wire sinks to the
# bottom, then the next) and odd-even transposition sort (%d layers of
# alternating crossings, drawn here one crossing per column). As diagrams
# both reverse the wires, and braid moves alone turn one into the other.
title   Bubble sort and odd-even sort reverse %d wires alike
theorem the bubble-sort network and the odd-even transposition network on %d wires are equal
theory  symmetric
''' % (n, n, n, n), p)

def conjugation(number, n, i):
    t = triangle(n)
    p = WordProof(n, t + [i] + t)
    reduce_proof(p, n)
    assert p.word() == [n-2-i]
    write(number, '''# Reversing %d wires, crossing wires %d and %d, and reversing again crosses
# the mirror-image pair %d and %d instead. Braid moves and cancellations
# reduce the long word to a single crossing.
title   Reversal turns a crossing into its mirror image
theorem reversing %d wires around the crossing of wires %d and %d gives the crossing of wires %d and %d
theory  symmetric
''' % (n, i+1, i+2, n-1-i, n-i, n, i+1, i+2, n-1-i, n-i), p)

rotation(8, 3); rotation(9, 4); rotation(10, 5); rotation(11, 6)
brick(12, 5); brick(13, 6); brick(14, 7)
conjugation(15, 4, 0); conjugation(16, 5, 1)
