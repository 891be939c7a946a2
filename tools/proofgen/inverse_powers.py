# Two proofs about the inverse square p-2(a) = S(a1)S(a2) in a commutative and
# cocommutative Hopf algebra, assembled from derivations that the library
# already checks:
#
#   python3 inverse_powers.py FOLDER 321 322
#
# writes the steps of "Three inverse squarings are the inverse eighth power"
# (321) and "The cube commutes with the inverse square" (322) after the header
# of FOLDER/N.proof (everything before its start line is kept).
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


def multiplicative(folder):
    """p-2(uv) = p-2(u)p-2(v): >.<.SS.> = <<.SSSS.>>.>"""
    out = steps('''start >.<.SS.>
C6r >.<.x.SS.>
H7r >.<.>.S''')
    out = joined(out, embed(read_steps(os.path.join(folder, '132.proof')), '', '.' + S))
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


def copying(folder):
    """The mirror image: <.SS.>.< = <.<<.SSSS.>>"""
    text = '\n'.join('%s %s' % step for step in multiplicative(folder))
    return [tuple(line.split()) for line in mirror_source(text, '').strip().split('\n')]


def eighth_power(folder):
    m = multiplicative(folder)
    out = steps('''start <.SS.>.<.SS.>.<.SS.>
C6r <.x.SS.>.<.SS.>.<.SS.>
H7r <.>.S.<.SS.>.<.SS.>
C6r <.>.S.<.x.SS.>.<.SS.>
H7r <.>.S.<.>.S.<.SS.>
H10 <.>.<.SS.x.>.S.<.SS.>
C5 <.>.<.SS.>.S.<.SS.>
C6r <.>.<.x.SS.>.S.<.SS.>
H7r <.>.<.>.S.S.<.SS.>''')
    out = joined(out, embed(read_steps(os.path.join(folder, '78.proof')), '<.>.<.>.', '.<.' + S + S + '.>'))
    out += steps('A1- <.>.<.>.<.SS.>')
    out = joined(out, embed(read_steps(os.path.join(folder, '133.proof')), '', '.>.<.' + S + S + '.>'))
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


def cube(folder):
    m, d = multiplicative(folder), copying(folder)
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


PROOFS = {'321': eighth_power, '322': cube}

if __name__ == '__main__':
    folder = sys.argv[1]
    for number in sys.argv[2:]:
        path = os.path.join(folder, number + '.proof')
        text = open(path).read()
        header = text[:text.index('\nstart')] + '\n'
        body = ''.join('%-7s %s\n' % step for step in PROOFS[number](folder))
        open(path, 'w').write(header + body)
