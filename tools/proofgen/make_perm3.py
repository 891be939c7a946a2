# Two proofs about the odd-even transposition network:
#   make_perm3.py FOLDER involution N rotation N
#   involution  "The odd-even network of 4 wires is an involution"
#   rotation    "Reversal of 5 wires is a rotation followed by a smaller reversal"
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import WordProof, reduce_proof, transform
import targets

def brick(n):
    b = []
    for layer in range(n):
        b += list(range(layer % 2, n-1, 2))
    return b

def involution(n):
    b = brick(n)
    p = WordProof(n, b + b)
    reduce_proof(p, n)
    return '''# The odd-even transposition network on %d wires (%d layers of crossings of
# neighbouring wires, alternately starting at the first and at the second
# wire) reverses the wires, so running it twice must give them back. The
# proof finds, again and again, the first crossing that undoes an earlier
# one, brings the two together by braid moves, and cancels them.
title   The odd-even network of %d wires is an involution
theorem the odd-even transposition network on %d wires, composed with itself, is the identity
theory  symmetric
family  odd-even network of n wires
''' % (n, n, n, n), p

def rotation_then_reverse(n):
    b = brick(n)
    rhs = list(range(n - 1)) + brick(n - 1)
    p = WordProof(n, b)
    m = []
    transform(b, rhs, 0, n, m)
    p.apply_moves(m)
    assert p.word() == rhs
    return '''# Reversing %d wires by the odd-even network equals moving the top wire to
# the bottom and then reversing the other %d wires the same way. Braid moves
# alone turn one network into the other.
title   Reversal of %d wires is a rotation followed by a smaller reversal
theorem the odd-even reversal of %d wires equals the rotation of the top wire to the bottom followed by the odd-even reversal of the top %d
theory  symmetric
family  reversal of n wires as a rotation
''' % (n, n - 1, n, n, n - 1), p

PROOFS = {'involution': ('The odd-even network of 4 wires is an involution', lambda: involution(4)),
          'rotation': ('Reversal of 5 wires is a rotation followed by a smaller reversal',
                       lambda: rotation_then_reverse(5))}

folder, numbers = targets.parse(sys.argv, dict((name, title) for name, (title, _) in PROOFS.items()))
for name, number in numbers.items():
    head, p = PROOFS[name][1]()
    targets.write(folder, number, head, p.lines)
