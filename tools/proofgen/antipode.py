# The antipode reverses products: S(ab) = S(b)S(a), by convolution in the
# maps from pairs: F = S.m, M = m, G = m.(S x S).swap; F = F*e = F*(M*G) =
# (F*M)*G = e*G = G.
#   antipode.py FOLDER reverses N lemma N
#   reverses  "The antipode reverses products"
#   lemma     "The reversed product of antipodes inverts the product"
# The mirror image, "The antipode reverses copying", is made by mirror.py.
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import targets

folder, numbers = targets.parse(sys.argv, {'reverses': 'The antipode reverses products',
                                           'lemma': 'The reversed product of antipodes inverts the product'})

xchain = [
    ('start', '<2.>x.-[S]100[S]100.->.>'),
    ('C7',    '<<.-x-.>x.-[S]100[S]100.->.>'),
    ('C1r',   '<<.-x-.>x.-[S]100[S]100.>-.>'),
    ('A2r',   '<<.-x-.>--.-x.-[S]100[S]100.>-.>'),
    ('A3',    '<<.-x-.--x.>--.-[S]100[S]100.>-.>'),
    ('B6',    '<<.-x12.>--.-[S]100[S]100.>-.>'),
    ('A3',    '<<.-x12.--[S]100[S]100.>--.>-.>'),
    ('C1',    '<<.-x12.--[S]100[S]100.->-.>-.>'),
    ('A2r',   '<<.-x12.--[S]100-.---[S]100.->-.>-.>'),
    ('A3r',   '<<.-x12.--[S]100-.->-.--[S]100.>-.>'),
    ('B2r',   '<<.---[S]100.-->.-x.--[S]100.>-.>'),
    ("H5'",   '<w.--n.-x.--[S]100.>-.>'),
    ("B8'",   '<w.-n-.--[S]100.>-.>'),
    ("C2'",   '<w.--.-[S]100.--.>'),
    ('A1-',   '<w.-[S]100.--.>'),
    ('A1-',   '<w.-[S]100.>'),
    ('A2r',   '<-.--w.-[S]100.>'),
    ('A3r',   '<-.-[S]100-.--w.>'),
    ('A3r',   '<-.-[S]100-.>-.-w'),
    ("H5'",   'w-.n-.-w'),
    ('A3',    'w-.w.n'),
    ('A2',    'ww.n'),
]
REVERSE = {'C7': 'C7r', 'C1r': 'C1', 'C1': 'C1r', 'A2r': 'A2', 'A2': 'A2r', 'A3': 'A3r', 'A3r': 'A3', 'B6': 'B6r',
           'B2r': 'B2', "H5'": "H5'r", "B8'": "B8'r", "C2'": "C2'r", 'A1-': 'A1+m'}

def embed(x):
    # F on the first copy of the pair, then x on the second copy
    return '<2.>--.[S]100--.' + '.'.join('-' + c for c in x.split('.')) + '.>'

lines = [
    ('start', '>.[S]100'),
    ("C2'r",  '>.[S]100.-n.>'),
    ('C15r',  '<2.--w2.>.[S]100.-n.>'),
    ('C10',   '<2.--ww.>.[S]100.-n.>'),
    ('A3r',   '<2.>--.-ww.[S]100.-n.>'),
    ('A3r',   '<2.>--.[S]100--.-ww.-n.>'),
]
assert lines[-1][1] == embed(xchain[-1][1])
for i in range(len(xchain) - 1, 0, -1):
    lines.append((REVERSE[xchain[i][0]], embed(xchain[i - 1][1])))
lines += [
    ('A3',    '<2.>--.-<2.[S]100----.->x.--[S]100[S]100.-->.->.>'),
    ('A3',    '<2.--<2.>----.[S]100----.->x.--[S]100[S]100.-->.->.>'),
    ('C13r',  '<2.<2--.>----.[S]100----.->x.--[S]100[S]100.-->.->.>'),
    ('C1r',   '<2.<2--.>----.[S]100----.->x.--[S]100[S]100.-->.>-.>'),
    ('A2r',   '<2.<2--.>----.[S]100----.->--.--x.--[S]100[S]100.-->.>-.>'),
    ('A3',    '<2.<2--.>----.->--.[S]100---.--x.--[S]100[S]100.-->.>-.>'),
    ('A2',    '<2.<2--.>>--.[S]100---.--x.--[S]100[S]100.-->.>-.>'),
    ('C7',    '<2.<<--.-x---.>>--.[S]100---.--x.--[S]100[S]100.-->.>-.>'),
    ('H1r',   '<2.>--.<--.[S]100---.--x.--[S]100[S]100.-->.>-.>'),
    ('H5',    '<2.>--.w--.x.[S]100[S]100.>.n-.>'),
    ('A1+m',  '<2.>--.w--.--.x.[S]100[S]100.>.n-.>'),
    ('C2',    '<2.>--.w--.--.x.[S]100[S]100.>.-'),
    ('A1>',   '<2.>--.w--.--.x.[S]100[S]100.>'),
    ('H3',    '<2.ww--.--.x.[S]100[S]100.>'),
    ('C10r',  '<2.w2--.--.x.[S]100[S]100.>'),
    ('C14',   '--.--.x.[S]100[S]100.>'),
    ('A1<',   '--.x.[S]100[S]100.>'),
    ('A1<',   'x.[S]100[S]100.>'),
]
head = '''# The antipode reverses products: S(ab) = S(b)S(a). In the convolution
# monoid of maps from pairs, where f*g multiplies f and g on the two copies
# of a copied pair and the unit e discards the pair and gives 1, both sides
# are inverses of the product m: with F = S after m and G = S(b)S(a),
# F = F*e = F*(m*G) = (F*m)*G = e*G = G. The middle part unfolds e into
# m*G; the products and copies then regroup, F*m collapses to e by the
# bialgebra law and the antipode law, and e*G is G.
title   The antipode reverses products
theorem S(ab) = S(b)S(a) in any Hopf algebra
theory  hopf
notable
'''
lemma = '''# The product m of a Hopf algebra has G, the product of the antipodes in
# reverse order, as a right convolution inverse: a1 b1 S(b2) S(a2) = e(a)e(b)1.
# The copies of b meet first and cancel by the antipode law; then those of a.
title   The reversed product of antipodes inverts the product
theorem the product times S(b)S(a), on the two copies of a pair (a, b), is the counit of a and b times 1
theory  hopf
'''
if 'reverses' in numbers:
    targets.write(folder, numbers['reverses'], head, ['%-7s %s' % l for l in lines])
if 'lemma' in numbers:
    targets.write(folder, numbers['lemma'], lemma, ['%-7s %s' % l for l in xchain])
