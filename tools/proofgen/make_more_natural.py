# Powers and conjugates of the rotation of wires, by braid moves and
# cancellations:
#   make_more_natural.py FOLDER power N inverse N reversed N
#   power     "Three rotations of six wires cross two bundles"
#   inverse   "Four rotations of five wires are one rotation back"
#   reversed  "Reversal turns the rotation of five wires backwards"
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import WordProof, reduce_proof, transform, triangle
import targets

WORDS = {1: 'one', 2: 'two', 3: 'three', 4: 'four', 5: 'five', 6: 'six'}
ORD = {2: 'second', 3: 'third', 4: 'fourth', 5: 'fifth'}

# The word of B10's left side: three wires crossing three, one crossing a column.
X33 = [2, 1, 0, 3, 2, 1, 4, 3, 2]

def rotation_power():
    """The third power of the rotation of six wires is the crossing of three wires over three."""
    n, k = 6, 3
    word = list(range(n - 1)) * k
    p = WordProof(n, word)
    reduce_proof(p, n)
    moves = []
    transform(p.word(), X33, 0, n, moves)
    p.apply_moves(moves)
    assert p.word() == X33
    lines = list(p.lines) + ['%-7s %s' % ('B10', 'x33')]
    head = '''# Moving the top wire of %s to the bottom, %s times over, moves the top %s
# wires below the other %s: it is the crossing of a bundle of %s wires over a
# bundle of %s. Braid moves bring equal crossings together until they cancel;
# the rest is rearranged into the single crossings of the bundle crossing,
# which fold into one.
title   %s rotations of %s wires cross two bundles
theorem the cyclic shift of %s wires, repeated %s times, equals the crossing of the top %s wires over the other %s
theory  symmetric
''' % (WORDS[n], WORDS[k], WORDS[k], WORDS[n - k], WORDS[k], WORDS[n - k], WORDS[k].capitalize(), WORDS[n],
       WORDS[n], WORDS[k], WORDS[k], WORDS[n - k])
    return head, lines

def inverse_rotation(n):
    """n - 1 rotations of n wires are the rotation the other way."""
    p = WordProof(n, list(range(n - 1)) * (n - 1))
    reduce_proof(p, n)
    assert p.word() == list(range(n - 2, -1, -1))
    head = '''# Moving the top wire of %s to the bottom, %s times over, is the same as
# moving the bottom wire to the top once: the rotation has order %s, so its
# %s power is its inverse. Braid moves bring equal crossings together
# until they cancel; what is left is the staircase that lifts the bottom
# wire to the top.
title   %s rotations of %s wires are one rotation back
theorem the cyclic shift of %s wires downwards, repeated %s times, equals the cyclic shift upwards
theory  symmetric
''' % (WORDS[n], WORDS[n - 1], WORDS[n], ORD[n - 1], WORDS[n - 1].capitalize(), WORDS[n], WORDS[n], WORDS[n - 1])
    return head, p.lines

def reversed_rotation(n):
    """The reversal of n wires turns the rotation into the rotation the other way."""
    t = triangle(n)
    p = WordProof(n, t + list(range(n - 1)) + t)
    reduce_proof(p, n)
    assert p.word() == list(range(n - 2, -1, -1))
    head = '''# Reversing %s wires, moving the top wire to the bottom, and reversing
# again moves the bottom wire to the top: conjugation by the reversal
# inverts the rotation. Braid moves bring equal crossings together until
# they cancel; what is left is the staircase that lifts the bottom wire to
# the top.
title   Reversal turns the rotation of %s wires backwards
theorem the reversal of %s wires, the cyclic shift downwards and the reversal again equal the cyclic shift upwards
theory  symmetric
''' % (WORDS[n], WORDS[n], WORDS[n])
    return head, p.lines

PROOFS = {
    'power': ('Three rotations of six wires cross two bundles', rotation_power),
    'inverse': ('Four rotations of five wires are one rotation back', lambda: inverse_rotation(5)),
    'reversed': ('Reversal turns the rotation of five wires backwards', lambda: reversed_rotation(5)),
}

folder, numbers = targets.parse(sys.argv, dict((name, title) for name, (title, _) in PROOFS.items()))
for name, number in numbers.items():
    targets.write(folder, number, *PROOFS[name][1]())
