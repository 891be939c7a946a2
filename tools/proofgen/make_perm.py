# Three permutation proofs found by braid moves and cancellations:
#   make_perm.py FOLDER rotation N sorting N mirror N
#   rotation  "The rotation of 4 wires has order 4"
#   sorting   "Bubble sort and odd-even sort reverse 6 wires alike"
#   mirror    "Reversal turns a crossing into its mirror image" (4 wires)
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import WordProof, reduce_proof, transform, triangle
import targets

def rotation(n):
    p = WordProof(n, list(range(n-1)) * n)
    reduce_proof(p, n)
    return '''# Moving the top wire of %d to the bottom, %d times over, gives every wire
# back its place. Each rotation is a staircase of single crossings; braid
# moves bring equal crossings together until they cancel in pairs.
title   The rotation of %d wires has order %d
theorem the cyclic shift of %d wires, repeated %d times, is the identity
theory  symmetric
family  rotation of n wires
''' % (n, n, n, n, n, n), p

def sorting(n):
    t = triangle(n)
    b = []
    for layer in range(n):
        b += list(range(layer % 2, n-1, 2))
    p = WordProof(n, t)
    moves = []
    transform(t, b, 0, n, moves)
    p.apply_moves(moves)
    assert p.word() == b
    return '''# Two sorting networks for %d wires: bubble sort (the top wire sinks to the
# bottom, then the next) and odd-even transposition sort (%d layers of
# alternating crossings, drawn here one crossing per column). As diagrams
# both reverse the wires, and braid moves alone turn one into the other.
title   Bubble sort and odd-even sort reverse %d wires alike
theorem the bubble-sort network and the odd-even transposition network on %d wires are equal
theory  symmetric
notable
family  sorting networks on n wires
''' % (n, n, n, n), p

def mirror(n, i):
    t = triangle(n)
    p = WordProof(n, t + [i] + t)
    reduce_proof(p, n)
    assert p.word() == [n-2-i]
    return '''# Reversing %d wires, crossing wires %d and %d, and reversing again crosses
# the mirror-image pair %d and %d instead. Braid moves and cancellations
# reduce the long word to a single crossing.
title   Reversal turns a crossing into its mirror image
theorem reversing %d wires around the crossing of wires %d and %d gives the crossing of wires %d and %d
theory  symmetric
''' % (n, i+1, i+2, n-1-i, n-i, n, i+1, i+2, n-1-i, n-i), p

PROOFS = {'rotation': ('The rotation of 4 wires has order 4', lambda: rotation(4)),
          'sorting': ('Bubble sort and odd-even sort reverse 6 wires alike', lambda: sorting(6)),
          'mirror': ('Reversal turns a crossing into its mirror image', lambda: mirror(4, 0))}

folder, numbers = targets.parse(sys.argv, dict((name, title) for name, (title, _) in PROOFS.items()))
for name, number in numbers.items():
    head, p = PROOFS[name][1]()
    targets.write(folder, number, head, p.lines)
