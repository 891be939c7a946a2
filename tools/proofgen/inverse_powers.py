# Two proofs about the inverse square p-2(a) = S(a1)S(a2) in a commutative and
# cocommutative Hopf algebra, assembled from derivations that the library
# already checks:
#
#   inverse_powers.py FOLDER involution N squaring N eighth N cube N
#
# reads "The antipode of a commutative Hopf algebra is an involution"
# (involution) and "Squaring is multiplicative" (squaring), and writes the
# steps of "Three inverse squarings are the inverse eighth power" (eighth) and
# "The cube commutes with the inverse square" (cube) after the header of
# FOLDER/N.proof (everything before its start line is kept, so the source must
# exist). "Squaring preserves copying" is the mirror image of "Squaring is
# multiplicative" and is drawn here from it.
#
# Both rest on one lemma, drawn here and not checked in as a proof of its own:
# the inverse square is multiplicative, >.<.SS.> = <<.SSSS.>>.> (the antipode
# is pulled out of the inverse square, the square of the product is the
# product of the squares, and the antipode goes back into each square). Its
# mirror image says that the inverse square preserves copying.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from steps import embed, read_steps, reverse  # noqa: E402
from mirror import mirror_source  # noqa: E402
import targets  # noqa: E402

S = '[S]100'


def grid(text):
    """A grid written with S for the antipode box and S4 for four of them."""
    return text.replace('S4', 'SSSS').replace('S', S)


def steps(text):
    return [(line.split()[0], grid(line.split()[1])) for line in text.strip().split('\n')]


def par(derivation, above, below):
    """The derivation with plain wires above and below every column."""
    return [(key, '.'.join('-' * above + col + '-' * below for col in g.split('.'))) for key, g in derivation]


def joined(first, second):
    """Two derivations, the second starting where the first ends."""
    assert first[-1][1] == second[0][1], (first[-1][1], second[0][1])
    return first + second[1:]


def mirrored(derivation):
    """The mirror image of a derivation."""
    text = '\n'.join('%s %s' % step for step in derivation)
    return [tuple(line.split()) for line in mirror_source(text, '').strip().split('\n')]


def multiplicative(inputs):
    """p-2(uv) = p-2(u)p-2(v): >.<.SS.> = <<.SSSS.>>.>"""
    out = steps('''start >.<.SS.>
C6r >.<.x.SS.>
H7r >.<.>.S''')
    out = joined(out, embed(inputs['squaring'], '', '.' + S))
    return joined(out, steps('''A2lr <<.>>.>.S
C5r <<.>>.x.>.S
H7 <<.>>.x.x.SS.>
B4- <<.>>.--.--.SS.>
A1- <<.>>.--.SS.>
A1- <<.>>.SS.>
H7 <<.x>.SSS.>-.>
H7 <<.xx.S4.>>.>
C6 <<.--x.S4.>>.>
C6 <<.S4.>>.>'''))


def copying(inputs):
    """The mirror image: <.SS.>.< = <.<<.SSSS.>>"""
    return mirrored(multiplicative(inputs))


def eighth_power(inputs):
    m = multiplicative(inputs)
    out = steps('''start <.SS.>.<.SS.>.<.SS.>
C6r <.x.SS.>.<.SS.>.<.SS.>
H7r <.>.S.<.SS.>.<.SS.>
C6r <.>.S.<.x.SS.>.<.SS.>
H7r <.>.S.<.>.S.<.SS.>
H10 <.>.<.SS.x.>.S.<.SS.>
C5 <.>.<.SS.>.S.<.SS.>
C6r <.>.<.x.SS.>.S.<.SS.>
H7r <.>.<.>.S.S.<.SS.>''')
    out = joined(out, embed(inputs['involution'], '<.>.<.>.', '.<.' + S + S + '.>'))
    out += steps('A1- <.>.<.>.<.SS.>')
    # "Squaring preserves copying", the mirror image of "Squaring is multiplicative".
    out = joined(out, embed(mirrored(inputs['squaring']), '', '.>.<.' + S + S + '.>'))
    out = joined(out, embed(m, '<.<<.>>.', ''))
    out += steps('''A2r <.<<.>--.->.<<.S4.>>.>
A2r <.<<.>--.->.<-.--<.S4.>>.>
A3r <.<<.>--.<--.-->.--<.S4.>>.>
A2r <.<<.>--.<--.-->.--<.SS--.--SS.>>.>
A3r <.<<.>--.<--.-->.SS-.--<.--SS.>>.>
A3r <.<<.>--.<--.SS--.-->.--<.--SS.>>.>
A2r <.<<.>--.<--.SS--.-->.--<.--SS.>--.->.>
A3r <.<<.>--.<--.SS--.-->.--<.>--.-SS.->.>
A3r <.<<.>--.<--.SS--.-->.>-.-<.-SS.->.>
A3r <.<<.>--.<--.SS--.>--.->.-<.-SS.->.>''')
    out = joined(out, embed(par(m, 0, 2), '<.<<.', '.->.-<.-' + S + S + '.->.>'))
    pre = out[-1][1][:out[-1][1].index('.->.-<') + 1]
    out = joined(out, embed(par(m, 1, 0), pre, '.>'))
    return out + steps('''A3 <.<<.<<--.S4--.>>--.--<<.>----.-S4.->>.->.>
A3 <.<<.<<--.S4--.----<<.>>----.>----.-S4.->>.->.>
A3 <.<<.<<--.----<<.S4----.>>----.>----.-S4.->>.->.>
A2 <.<<.<<<<.S4----.>>----.>----.-S4.->>.->.>
A3 <.<<.<<<<.S4----.>>----.--S4.>----.->>.->.>
A3 <.<<.<<<<.S4----.----S4.>>----.>----.->>.->.>
A2 <.<<.<<<<.S4S4.>>----.>----.->>.->.>
A3 <.<<.<<<<.S4S4.>>----.-->>.>--.->.>
A2 <.<<.<<<<.S4S4.>>>>.>--.->.>
A2 <.<<.<<<<.S4S4.>>>>.>>.>''')


def cube(inputs):
    m, d = multiplicative(inputs), copying(inputs)
    left = embed(d, '', '.<-.>-.>')
    left += steps('''A2r <.<<.S4.>--.->.<-.>-.>
A3r <.<<.S4.>--.<--.-->.>-.>
A2r <.<<.SS--.--SS.>--.<--.-->.>-.>
A3r <.<<.SS--.>--.-SS.<--.-->.>-.>
A3r <.<<.SS--.>--.<--.--SS.-->.>-.>
A2r <.<-.--<.SS--.>--.<--.--SS.-->.>-.>
A3r <.<-.SS-.--<.>--.<--.--SS.-->.>-.>
A3r <.<-.SS-.>-.-<.<--.--SS.-->.>-.>
A3r <.<-.SS-.>-.<-.--<.--SS.-->.>-.>''')
    left = joined(left, embed(par(d, 0, 1), '<.', '.--<.--' + S + S + '.-->.>-.>'))
    left += steps('''A3r <.<-.<<-.S4-.>>-.--<.--SS.>--.->.>
A3r <.<-.<<-.S4-.>>-.--<.>--.-SS.->.>
A3r <.<-.<<-.S4-.>>-.>-.-<.-SS.->.>''')
    right = embed(m, '<.<-.>-.', '')
    right += steps('''A2r <.<-.>-.<<.S4.>--.->.>
A2r <.<-.>-.<<.SS--.--SS.>--.->.>
A3r <.<-.>-.<<.SS--.>--.-SS.->.>
A2r <.<-.>-.<-.--<.SS--.>--.-SS.->.>
A3r <.<-.>-.<-.SS-.--<.>--.-SS.->.>
A3r <.<-.>-.<-.SS-.>-.-<.-SS.->.>''')
    right = joined(right, embed(par(m, 0, 1), '<.<-.', '.-<.-' + S + S + '.->.>'))
    return joined(left, reverse(right))


INPUTS = {'involution': 'The antipode of a commutative Hopf algebra is an involution',
          'squaring': 'Squaring is multiplicative'}
PROOFS = {'eighth': ('Three inverse squarings are the inverse eighth power', eighth_power),
          'cube': ('The cube commutes with the inverse square', cube)}

if __name__ == '__main__':
    folder, numbers = targets.parse(sys.argv, dict((name, title) for name, (title, _) in PROOFS.items()), INPUTS)
    inputs = dict((name, read_steps(targets.path(folder, numbers[name]))) for name in INPUTS)
    for name, (title, make) in PROOFS.items():
        if name not in numbers:
            continue
        path = targets.path(folder, numbers[name])
        if not os.path.exists(path):
            sys.exit('%s: the source of "%s" must exist; its header is kept' % (path, title))
        text = open(path).read()
        header = text[:text.index('\nstart')] + '\n'
        body = ''.join('%-7s %s\n' % step for step in make(inputs))
        with open(path, 'w') as f:
            f.write(header + body)
        print('%d.proof: %d steps' % (numbers[name], body.count('\n') - 1))
