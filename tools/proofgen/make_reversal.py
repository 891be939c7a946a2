import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import *
from reversal import triangle, involution

out = sys.argv[1]
numbers = dict(zip(range(3, 8), [int(x) for x in sys.argv[2].split(',')]))
for n, number in numbers.items():
    p, m = involution(n, triangle(n))
    head = '''# Reversing %d wires twice gives them back. The reversal is drawn as the
# bubble-sort network (the top wire sinks to the bottom, then the next, ...).
# Braid moves turn the second copy into the mirror image of the first; then
# the crossings cancel in pairs from the middle out.
title   Reversing %d wires is an involution
theorem the reversal of %d wires, composed with itself, is the identity
theory  symmetric
''' % (n, n, n)
    open('%s/%d.proof' % (out, number), 'w').write(p.text(head))
    print(number, n, len(p.lines))
