# More permutation proofs: boxes sliding through the rotation of five and six
# wires and through the crossing of three wires over three; powers of a
# rotation that cross two bundles.
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import *
import importlib.util

out = sys.argv[1]

def load_natural():
    # make_natural.py writes its own proofs when run; take only its function.
    src = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'make_natural.py')).read()
    src = src[:src.index('heads = {')]
    scope = {'__file__': os.path.join(os.path.dirname(os.path.abspath(__file__)), 'make_natural.py')}
    saved = sys.argv
    sys.argv = [saved[0], out]
    exec(compile(src, 'make_natural.py', 'exec'), scope)
    sys.argv = saved
    return scope['natural']

natural = load_natural()

def write(number, head, lines):
    open('%s/%d.proof' % (out, number), 'w').write(head + '\n' + '\n'.join(lines) + '\n')
    print(number, len(lines), max(len(l) for l in lines))

# The word of B10's left side: three wires crossing three, one crossing a column.
X33 = [2, 1, 0, 3, 2, 1, 4, 3, 2]

def grid_of(n, word):
    return '.'.join(cross(n, i) for i in word)

def rotation_natural(number, n, names):
    lines = natural(n, names, list(range(n - 1)))
    head = '''# Moving the top of %s wires to the bottom is natural: boxes on the %s
# wires may be applied before the rotation or, rotated, after it. One box at
# a time slides through the crossings, or past those on other wires.
title   Boxes slide through the rotation of %s wires
theorem %s on %s wires followed by the rotation of the top wire to the bottom equals the rotation followed by %s
theory  symmetric
''' % (WORDS[n], WORDS[n], WORDS[n], ', '.join(names[:-1]) + ' and ' + names[-1], WORDS[n],
       ', '.join(names[1:-1]) + ', ' + names[-1] + ' and ' + names[0])
    write(number, head, lines)

WORDS = {1: 'one', 2: 'two', 3: 'three', 4: 'four', 5: 'five', 6: 'six'}

def crossing_natural(number):
    names = 'fghkmp'
    lines = natural(6, names, X33)
    boxes = ''.join('[%s]100' % c for c in names)
    after = ''.join('[%s]100' % c for c in names[3:] + names[:3])
    lines = ['start   %s.x33' % boxes, 'B10r    %s.%s' % (boxes, grid_of(6, X33))] + lines[1:]
    assert lines[-1].split()[1] == grid_of(6, X33) + '.' + after, lines[-1]
    lines.append('B10     x33.%s' % after)
    head = '''# The crossing of three wires over three is natural: boxes on the six wires
# may be applied before the crossing or, the two triples exchanged, after it.
# The bundle crossing unfolds into nine single crossings, the boxes slide
# through them one at a time, and the crossings fold up again.
title   Boxes slide through the crossing of three wires over three
theorem f, g, h on three wires and k, m, p on three more, followed by the crossing of the two triples, equals the crossing followed by k, m, p and then f, g, h
theory  symmetric
'''
    write(number, head, lines)

def rotation_power(number, n, k, fold):
    """The k-th power of the rotation of n wires is the crossing of k wires over n - k."""
    word = list(range(n - 1)) * k
    p = WordProof(n, word)
    reduce_proof(p, n)
    target = fold[0]
    moves = []
    transform(p.word(), target, 0, n, moves)
    p.apply_moves(moves)
    assert p.word() == target
    lines = list(p.lines) + fold[1]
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
    write(number, head, lines)

def inverse_rotation(number, n):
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
    write(number, head, p.lines)

def reversed_rotation(number, n):
    """The reversal of n wires turns the rotation into the rotation the other way."""
    t = [w for top in range(n - 1, 0, -1) for w in range(0, top)]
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
    write(number, head, p.lines)

ORD = {2: 'second', 3: 'third', 4: 'fourth', 5: 'fifth'}

if __name__ == '__main__':
    which = sys.argv[2:]
    if 'rot5' in which:
        rotation_natural(int(which[which.index('rot5') + 1]), 5, 'fghkm')
    if 'rot6' in which:
        rotation_natural(int(which[which.index('rot6') + 1]), 6, 'fghkmp')
    if 'x33' in which:
        crossing_natural(int(which[which.index('x33') + 1]))
    if 'pow42' in which:
        fold = [[1, 0, 2, 1], ['%-7s %s' % ('A2', '-x-.xx.-x-'), '%-7s %s' % ('B7', 'x22')]]
        rotation_power(int(which[which.index('pow42') + 1]), 4, 2, fold)
    if 'inv5' in which:
        inverse_rotation(int(which[which.index('inv5') + 1]), 5)
    if 'rev5' in which:
        reversed_rotation(int(which[which.index('rev5') + 1]), 5)
    if 'pow63' in which:
        rotation_power(int(which[which.index('pow63') + 1]), 6, 3, [X33, ['%-7s %s' % ('B10', 'x33')]])
