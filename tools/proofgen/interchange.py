# An operation m with a unit that interchanges with the product of a
# commutative monoid is associative and commutative, and interchanges with
# itself (the Eckmann-Hilton argument). Writes the two proof sources: each m
# is turned into the product by interchange, the product's laws apply, and
# the products are turned back.
#   interchange.py FOLDER order N itself N
#   order   "Four factors of an interchanging operation in any order"
#   itself  "An interchanging operation interchanges with itself"
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import targets

out, numbers = targets.parse(sys.argv, {'order': 'Four factors of an interchanging operation in any order',
                                        'itself': 'An interchanging operation interchanges with itself'})

# m = >: a m b = (a1) m (1b) = (a m 1)(1 m b) = ab.
OPERATION = [
    ('start', ':21m:'),
    ("C2'r", '-n-.>-.:21m:'),
    ('C2r', '-n-.>-.-n-.->.:21m:'),
    ('A3', '-n-.--n-.>--.->.:21m:'),
    ('A2', '-nn-.>--.->.:21m:'),
    ('A2', '-nn-.>>.:21m:'),
    ("B8'r", '-nn-.-x-.>>.:21m:'),
    ('C23r', '-nn-.:21m::21m:.>'),
    ('C24', '-:01e:n-.:21m::21m:.>'),
    ('C24', '-:01e::01e:-.:21m::21m:.>'),
    ('C22', '-:01e:-.-:21m:.>'),
    ('C21', '--.--.>'),
    ('A1<', '--.>'),
    ('A1<', '>'),
]

# x.m = >: b m a = (1b) m (a1) = (1 m a)(b m 1) = ab.
EXCHANGED = [
    ('start', 'x.:21m:'),
    ('C2r', 'x.n--.>-.:21m:'),
    ("C2'r", 'x.n--.>-.--n.->.:21m:'),
    ('A3r', 'n--.-x.>-.--n.->.:21m:'),
    ('A3', 'n--.-x.---n.>--.->.:21m:'),
    ('A3', 'n--.---n.-x-.>--.->.:21m:'),
    ('A2', 'n--n.-x-.>--.->.:21m:'),
    ('A2', 'n--n.-x-.>>.:21m:'),
    ('C23r', 'n--n.:21m::21m:.>'),
    ('C24', ':01e:--n.:21m::21m:.>'),
    ('C24', ':01e:--:01e:.:21m::21m:.>'),
    ('C21', '--:01e:.-:21m:.>'),
    ('C22', '--.--.>'),
    ('A1<', '--.>'),
    ('A1<', '>'),
]

REVERSE = {"C2'r": "C2'", 'C2r': 'C2', 'A3': 'A3r', 'A3r': 'A3', 'A2': 'A2r', 'A2r': 'A2', "B8'r": "B8'",
           'C23r': 'C23', 'C24': 'C24r', 'C22': 'C22r', 'C21': 'C21r', 'A1<': 'A1+', 'A1-': 'A1+m'}


def embed(chain, prefix='', suffix='', above='', below=''):
    """The chain in context: columns before and after, wires above and below."""
    steps = []
    for key, grid in chain:
        cols = [above + c + below for c in grid.split('.')]
        grid = '.'.join(([prefix] if prefix else []) + cols + ([suffix] if suffix else []))
        if prefix and key == 'A1<':
            key = 'A1-'
        steps.append((key, grid))
    return steps


def reverse(steps):
    """The steps read backwards: from the last diagram to the first."""
    back = [('start', steps[-1][1])]
    for i in range(len(steps) - 1, 0, -1):
        back.append((REVERSE[steps[i][0]], steps[i - 1][1]))
    return back


# ((a m b) m c) m d: each m becomes the product, from the inside out, and
# associativity regroups ((ab)c)d as (ab)(cd).
forward = embed(OPERATION, below='--', suffix=':21m:-.:21m:')
forward += embed(OPERATION, prefix='>--', below='-', suffix=':21m:')[1:]
forward += embed(OPERATION, prefix='>--.>-')[1:]
forward.append(('C1', '>--.->.>'))
forward.append(('A2', '>>.>'))
# (d m c) m (b m a): each m has its arguments exchanged; interchange turns
# it into the product in order, which absorbs the exchange.
backward = [('start', 'xx.:21m::21m:.x.:21m:'),
            ('A2r', 'xx.:21m:--.-:21m:.x.:21m:'),
            ('A2r', 'x--.--x.:21m:--.-:21m:.x.:21m:'),
            ('A3r', 'x--.:21m:--.-x.-:21m:.x.:21m:')]
backward += embed(EXCHANGED, below='--', suffix='-x.-:21m:.x.:21m:')[1:]
backward += embed(EXCHANGED, prefix='>--', above='-', suffix='x.:21m:')[1:]
backward.append(('A2', '>>.x.:21m:'))
backward += embed(EXCHANGED, prefix='>>')[1:]
assert backward[-1][1] == forward[-1][1], (backward[-1], forward[-1])
steps = forward + reverse(backward)[1:]

HEADER = """\
# The Eckmann-Hilton argument, in full: an operation m with a unit that
# interchanges with the product of a commutative monoid is associative and
# commutative, so any two ways of combining the same factors with m agree.
# Here the two most different ways of combining four: ((a m b) m c) m d and
# (d m c) m (b m a). Interchange turns each m into the product, a m b =
# (a1) m (1b) = (a m 1)(1 m b) = ab; where the arguments of m are
# exchanged, b m a = (1b) m (a1) = (1 m a)(b m 1) = ab, so interchange, not
# commutativity, absorbs the exchange. Between the two sides, associativity
# of the product regroups ((ab)c)d as (ab)(cd). Written by
# tools/proofgen/interchange.py.
title   Four factors of an interchanging operation in any order
theorem if m has a unit and interchanges with the product of a commutative monoid, then ((a m b) m c) m d equals (d m c) m (b m a)
theory  commutative
proves  %s = %s
generator :e: =n
generator :m: =>
assuming C21 C22 C23

""" % (steps[0][1], backward[0][1])


def write(name, header, steps):
    if name not in numbers:
        return
    number = numbers[name]
    with open(targets.path(out, number), 'w') as f:
        f.write(header)
        for key, grid in steps:
            f.write('%-7s %s\n' % (key, grid))
    print('%d.proof: %d steps' % (number, len(steps) - 1))


write('order', HEADER, steps)

# (a m b) m (c m d) = (a m c) m (b m d): the outer m becomes the product,
# interchange exchanges the roles, and the two products become m again.
steps = [('start', ':21m::21m:.:21m:')]
steps += embed(OPERATION, prefix=':21m::21m:')[1:]
steps.append(('C23', '-x-.>>.:21m:'))
steps.append(('A2r', '-x-.>--.->.:21m:'))
upper = reverse(embed(OPERATION, prefix='-x-', below='--', suffix='->.:21m:'))
assert upper[0][1] == steps[-1][1]
steps += upper[1:]
lower = reverse(embed(OPERATION, prefix='-x-.:21m:--', above='-', suffix=':21m:'))
assert lower[0][1] == steps[-1][1]
steps += lower[1:]
steps.append(('A2', '-x-.:21m::21m:.:21m:'))

MEDIAL = """\
# An operation m with a unit that interchanges with the product of a
# commutative monoid interchanges with itself: (a m b) m (c m d) =
# (a m c) m (b m d). Interchange turns the outer m into the product,
# (a m b)(c m d); the hypothesis itself exchanges the roles of m and the
# product, (ac) m (bd); and interchange turns the two products back into m.
# Written by tools/proofgen/interchange.py.
title   An interchanging operation interchanges with itself
theorem if m has a unit and interchanges with the product of a commutative monoid, then (a m b) m (c m d) equals (a m c) m (b m d)
theory  commutative
proves  %s = %s
generator :e: =n
generator :m: =>
assuming C21 C22 C23

""" % (steps[0][1], steps[-1][1])
write('itself', MEDIAL, steps)
