# Word-level proofs about permutations of n wires, rendered as proof sources.
import os
import sys

def perm_of(word, n):
    p = list(range(n))
    for i in word:
        p[i], p[i+1] = p[i+1], p[i]
    return tuple(p)

def word_from(cur, target):
    """A reduced word that turns the arrangement cur into target."""
    cur = list(cur); word = []
    for k in range(len(cur)):
        j = cur.index(target[k])
        while j > k:
            word.append(j-1); cur[j-1], cur[j] = cur[j], cur[j-1]; j -= 1
    return word

def transform(a, b, off, n, moves):
    """Moves (offset, kind) turning reduced word a into reduced word b."""
    if not a:
        return
    if a[0] == b[0]:
        transform(a[1:], b[1:], off+1, n, moves); return
    s, t = a[0], b[0]
    m = 2 if abs(s-t) > 1 else 3
    alt_s = [s, t] if m == 2 else [s, t, s]
    alt_t = [t, s] if m == 2 else [t, s, t]
    w = perm_of(a, n)
    r = word_from(perm_of(alt_s, n), w)
    c = alt_s + r; d = alt_t + r
    assert len(c) == len(a), (a, b, c)
    transform(a, c, off, n, moves)
    moves.append((off, m))
    transform(d, b, off, n, moves)

def triangle(n):
    """Bubble the top wire to the bottom, then the next, ...: a reduced word for the reversal."""
    w = []
    for top in range(n-1, 0, -1):
        w += list(range(0, top))
    return w

def bundle(k):
    return '' if k == 0 else ('-' if k == 1 else '-%d' % k)

def cross(n, i):
    return bundle(i) + 'x' + bundle(n-2-i)

def ident(n, i):
    return bundle(i) + '--' + bundle(n-2-i)

class WordProof:
    """Columns are ('x', i) crossings or ('id', i) plain columns left by a cancellation."""
    def __init__(self, n, word):
        self.n = n
        self.cols = [('x', i) for i in word]
        self.lines = ['start   ' + self.grid()]

    def grid(self):
        return '.'.join(cross(self.n, i) if k == 'x' else ident(self.n, i) for k, i in self.cols)

    def step(self, key):
        self.lines.append('%-7s %s' % (key, self.grid()))

    def word(self):
        return [i for k, i in self.cols if k == 'x']

    def move(self, pos, m):
        c = self.cols
        if m == 2:
            (_, i), (_, j) = c[pos], c[pos+1]
            c[pos], c[pos+1] = c[pos+1], c[pos]
            self.step('A3' if i < j else 'A3r')
        else:
            (_, i), (_, j), _ = c[pos], c[pos+1], c[pos+2]
            c[pos], c[pos+1], c[pos+2] = ('x', j), ('x', i), ('x', j)
            self.step('B3' if j == i + 1 else 'B3r')

    def apply_moves(self, moves, base=0):
        for off, m in moves:
            self.move(base + off, m)

    def drop(self, pos):
        c = self.cols
        left, right = pos > 0, pos < len(c) - 1
        if not left and not right:
            return False
        del c[pos]
        self.step('A1-' if left and right else ('A1<' if right else 'A1>'))
        return True

    def cancel(self, pos):
        c = self.cols
        assert c[pos] == c[pos+1] and c[pos][0] == 'x'
        c[pos] = c[pos+1] = ('id', c[pos][1])
        self.step('B4-')
        self.drop(pos)
        self.drop(pos)

    def text(self, header):
        return header + '\n' + '\n'.join(self.lines) + '\n'

def length(word, n):
    p = perm_of(word, n)
    return sum(1 for i in range(n) for j in range(i+1, n) if p[i] > p[j])

def reduce_proof(p, n):
    """Braid moves and cancellations until the word of p is reduced."""
    while True:
        w = p.word()
        # columns of p are all crossings here; find the first non-reduced prefix
        k = next((k for k in range(1, len(w)+1) if length(w[:k], n) < k), None)
        if k is None:
            return
        prefix, s = w[:k-1], w[k-1]
        # a reduced word for prefix that ends in s
        target = word_from(tuple(range(n)), perm_of(prefix + [s], n)) + [s]
        assert len(target) == len(prefix)
        moves = []
        transform(prefix, target, 0, n, moves)
        p.apply_moves(moves)
        p.cancel(k-2)
