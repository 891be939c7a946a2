# "Reversing 5 wires is an involution": the reversal drawn as bubble sort,
# composed with itself.
#   make_reversal.py FOLDER reversal N
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import WordProof, transform, triangle
import targets

N = 5

def involution(n, word):
    p = WordProof(n, word + word)
    moves = []
    transform(word, list(reversed(word)), 0, n, moves)
    p.apply_moves(moves, base=len(word))
    assert p.word() == word + list(reversed(word))
    while len(p.cols) > 1 and any(k == 'x' for k, _ in p.cols):
        p.cancel(len(p.cols) // 2 - 1)
    return p

folder, numbers = targets.parse(sys.argv, {'reversal': 'Reversing 5 wires is an involution'})
head = '''# Reversing %d wires twice gives them back. The reversal is drawn as the
# bubble-sort network (the top wire sinks to the bottom, then the next, ...).
# Braid moves turn the second copy into the mirror image of the first; then
# the crossings cancel in pairs from the middle out.
title   Reversing %d wires is an involution
theorem the reversal of %d wires, composed with itself, is the identity
theory  symmetric
family  reversal of n wires
''' % (N, N, N)
targets.write(folder, numbers['reversal'], head, involution(N, triangle(N)).lines)
