import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import *

def triangle(n):
    # Bubble the top wire to the bottom, then the next, ...: a reduced word for the reversal.
    w = []
    for top in range(n-1, 0, -1):
        w += list(range(0, top))
    return w

def involution(n, word):
    p = WordProof(n, word + word)
    moves = []
    L = len(word)
    transform(word, list(reversed(word)), 0, n, moves)
    p.apply_moves(moves, base=L)
    assert p.word() == word + list(reversed(word))
    while len(p.cols) > 1 and any(k == 'x' for k, _ in p.cols):
        mid = len(p.cols) // 2 - 1
        p.cancel(mid)
    return p, len(moves)

if __name__ == '__main__':
    for n in range(3, 11):
        p, m = involution(n, triangle(n))
        print(n, len(p.lines), m, len(p.lines[1]))
