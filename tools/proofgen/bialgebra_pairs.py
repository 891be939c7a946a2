# The tensor square of a bialgebra is a bialgebra: copying a product of pairs
# equals multiplying the copies of the pairs.
#   bialgebra_pairs.py FOLDER pairs N    "The bialgebra law for pairs"
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import WordProof, reduce_proof, transform, cross
from mirror import mirror_grid, RULES as MIRROR
import targets

folder, numbers = targets.parse(sys.argv, {'pairs': 'The bialgebra law for pairs'})
lines = []

def step(key, grid):
    lines.append('%-7s %s' % (key, grid))

# Unfold both bundles, apply the bialgebra law to each wire, and gather the
# copies in front of the products.
for key, grid in [
        ('start', '>2.<2'),
        ('C8', '-x-.>>.<2'),
        ('C7', '-x-.>>.<<.-x-'),
        ('A2r', '-x-.>--.->.<<.-x-'),
        ('A2r', '-x-.>--.->.<-.--<.-x-'),
        ('A3r', '-x-.>--.<--.-->.--<.-x-'),
        ('H1', '-x-.<<--.-x---.>>--.-->.--<.-x-'),
        ('H1', '-x-.<<--.-x---.>>--.--<<.---x-.-->>.-x-'),
        ('A3', '-x-.<<--.-x---.----<<.>>----.---x-.-->>.-x-'),
        ('A3', '-x-.<<--.----<<.-x-----.>>----.---x-.-->>.-x-'),
        ('A2', '-x-.<<<<.-x-----.>>----.---x-.-->>.-x-'),
        ('A3', '-x-.<<<<.-x-----.-----x-.>>----.-->>.-x-'),
        ('A2', '-x-.<<<<.-x--x-.>>----.-->>.-x-'),
        ('A2', '-x-.<<<<.-x--x-.>>>>.-x-')]:
    step(key, grid)

# The crossing in front passes the copies and becomes a crossing of pairs.
FRONT = [('A2r', '-x-.<---.--<<<'), ('A3r', '<---.--x-.--<<<'), ('A2r', '<---.--x-.--<<-.------<'),
         ('A2r', '<---.--x-.--<--.----<-.------<'), ('B2r', '<---.---<-.--x12-.----<-.------<'),
         ('B1r', '<---.---<-.--<---.--x22-.------<'), ('A2lr', '<---.--<<-.--x22-.------<'),
         ('A3', '<---.--<<-.------<.--x22--'), ('A2', '<<<-.------<.--x22--'), ('A2', '<<<<.--x22--')]
middle = '-x--x-'
for key, grid in FRONT:
    step(key, grid + '.' + middle + '.>>>>.-x-')
# The crossing behind passes the products: the mirror image of the same steps.
for key, grid in FRONT:
    step(MIRROR[key], '<<<<.--x22--.' + middle + '.' + mirror_grid(grid))

# The crossings between the copies and the products: unfold the crossings of
# pairs, cancel and braid, and fold them again.
n = 8
def ctx(g):
    return '<<<<.' + g + '.>>>>'
step('B7r', ctx('-3x-3.-2xx-2.-3x-3.-x-2x-.--x22--'))
step('A2r', ctx('-3x-3.-2x-4.-4x-2.-3x-3.-x-2x-.--x22--'))
step('A2r', ctx('-3x-3.-2x-4.-4x-2.-3x-3.-x-5.-5x-.--x22--'))
step('B7r', ctx('-3x-3.-2x-4.-4x-2.-3x-3.-x-5.-5x-.-3x-3.-2xx-2.-3x-3'))
step('A2r', ctx('-3x-3.-2x-4.-4x-2.-3x-3.-x-5.-5x-.-3x-3.-2x-4.-4x-2.-3x-3'))
left = [3, 2, 4, 3, 1, 5, 3, 2, 4, 3]
right = [1, 5, 3, 2, 4, 3, 1, 5]
p = WordProof(n, left)
assert p.grid() == lines[-1].split()[1][5:-5]
reduce_proof(p, n)
moves = []
transform(p.word(), right, 0, n, moves)
p.apply_moves(moves)
assert p.word() == right
for l in p.lines[1:]:
    key, grid = l.split()
    step(key, ctx(grid))
assert lines[-1].split()[1] == ctx('.'.join(cross(n, i) for i in right))
step('A2', ctx('-x-5.-5x-.-3x-3.-2xx-2.-3x-3.-x-5.-5x-'))
step('B7', ctx('-x-5.-5x-.--x22--.-x-5.-5x-'))

# Fold the copies and the products into copies and products of pairs.
rest = '.--x22--.-x-5.-5x-.>>>>'
for key, grid in [('A2r', '<<--.----<<.-x-5.-5x-'), ('A3r', '<<--.-x---.----<<.-5x-'), ('C7r', '<2--.----<<.-5x-'),
                  ('C7r', '<2--.----<2'), ('A2', '<2<2')]:
    step(key, grid + rest)
for key, grid in [('A2l', '-x-5.-5x-.---->>.>>--'), ('C8r', '-x-5.---->2.>>--'), ('A3', '---->2.-x---.>>--'),
                  ('C8r', '---->2.>2--'), ('A2lr', '>2>2')]:
    step(key, '<2<2.--x22--.' + grid)

head = '''# The tensor square of a bialgebra is a bialgebra. Copying a product of
# pairs unfolds into copies and products of single wires; the bialgebra law
# applies on each wire; the copies gather in front and the products behind,
# and the crossings that were outside pass them and become crossings of
# pairs. What is left between the copies and the products is a question
# about crossings only: braid moves and cancellations settle it, and the
# copies and products fold up into those of pairs again.
title   The bialgebra law for pairs
theorem in the tensor square of a bialgebra, copying the product of two pairs equals multiplying the copies of the pairs
theory  hopf
notable
'''
targets.write(folder, numbers['pairs'], head, lines)
