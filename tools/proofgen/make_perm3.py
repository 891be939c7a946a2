import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import *
out = sys.argv[1]
def brick(n, start=0):
    b = []
    for layer in range(n):
        b += list(range((layer + start) % 2, n-1, 2))
    return b
def write(number, head, p):
    open('%s/%d.proof' % (out, number), 'w').write(p.text(head))
    print(number, len(p.lines), max(len(l) for l in p.lines))
def brick_involution(number, n):
    b = brick(n)
    p = WordProof(n, b + b)
    reduce_proof(p, n)
    write(number, '''# The odd-even transposition network on %d wires (%d layers of crossings of
# neighbouring wires, alternately starting at the first and at the second
# wire) reverses the wires, so running it twice must give them back. The
# proof finds, again and again, the first crossing that undoes an earlier
# one, brings the two together by braid moves, and cancels them.
title   The odd-even network of %d wires is an involution
theorem the odd-even transposition network on %d wires, composed with itself, is the identity
theory  symmetric
''' % (n, n, n, n), p)
def rotation_then_reverse(number, n):
    b = brick(n)
    rhs = list(range(n - 1)) + brick(n - 1)
    p = WordProof(n, b)
    m = []
    transform(b, rhs, 0, n, m)
    p.apply_moves(m)
    assert p.word() == rhs
    write(number, '''# Reversing %d wires by the odd-even network equals moving the top wire to
# the bottom and then reversing the other %d wires the same way. Braid moves
# alone turn one network into the other.
title   Reversal of %d wires is a rotation followed by a smaller reversal
theorem the odd-even reversal of %d wires equals the rotation of the top wire to the bottom followed by the odd-even reversal of the top %d
theory  symmetric
''' % (n, n - 1, n, n, n - 1), p)
brick_involution(72, 4); brick_involution(73, 5)
rotation_then_reverse(74, 5); rotation_then_reverse(75, 6)
