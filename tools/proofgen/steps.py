# Helpers for writing algebraic proofs: reading the steps of a source, setting
# them in a wider diagram, reading them backwards, and following what each wire
# carries (a check by eye that a planned step does what it should).
#
#   python3 steps.py values GRID [INPUTS]     the values on the wires after each column
#   python3 steps.py reverse SOURCE           the steps of SOURCE read from its end
#   python3 steps.py embed SOURCE PRE SUF     the steps of SOURCE with PRE before and SUF after
#
# The values use Sweedler's notation with the copies numbered as they are made:
# "a12" is the second copy of the first copy of a; products are parenthesised.
import sys

# Every rule and the rule that undoes it.
_PAIRS = [('C1', 'C1r'), ('C3', 'C3r'), ('C5', 'C5r'), ('C6', 'C6r'), ('C2', 'C2r'), ("C2'", "C2'r"),
          ('C4', 'C4r'), ("C4'", "C4'r"), ('H1', 'H1r'), ('H5', 'H5r'), ("H5'", "H5'r"), ('H7', 'H7r'),
          ('H8', 'H8r'), ('H9', 'H9r'), ('H10', 'H10r'), ('B1', 'B1r'), ('B2', 'B2r'), ('B4-', 'B4+'),
          ('B5', 'B5r'), ('B6', 'B6r'), ('A2', 'A2r'), ('A2l', 'A2lr'), ('A3', 'A3r'), ('A1-', 'A1+m'),
          ('A1+', 'A1<'), ('A1+>', 'A1>')]
REVERSE = {}
for a, b in _PAIRS:
    REVERSE[a], REVERSE[b] = b, a


def read_steps(path):
    """The (key, grid) pairs of a source, from its start line on."""
    steps, started = [], False
    for line in open(path):
        parts = line.split()
        if len(parts) == 2 and parts[0] == 'start':
            started = True
        if started and len(parts) == 2 and not line.startswith('#'):
            steps.append((parts[0], parts[1]))
    return steps


def reverse(steps):
    """The same derivation from its last diagram back to its first. A step
    that only a highlight refuses (a unit or counit created beside another)
    still has to be laid out by hand."""
    out = [('start', steps[-1][1])]
    for i in range(len(steps) - 1, 0, -1):
        out.append((REVERSE[steps[i][0]], steps[i - 1][1]))
    return out


def embed(steps, pre, suf):
    """The steps with the columns pre before and suf after every diagram.
    A1> and A1< drop a column at an end, which inside a wider diagram is A1-."""
    out = []
    for key, grid in steps:
        if key in ('A1>', 'A1<') and (suf if key == 'A1>' else pre):
            key = 'A1-'
        out.append((key, pre + grid + suf))
    return out


def _columns(grid):
    cols = []
    for text in grid.split('.'):
        glyphs, i = [], 0
        while i < len(text):
            ch = text[i]
            i += 1
            if ch == '[':
                j = text.index(']', i)
                name, i = text[i:j], j + 1
                digits = ''
                while i < len(text) and text[i].isdigit() and len(digits) < 3:
                    digits += text[i]
                    i += 1
                if digits not in ('', '100'):
                    raise ValueError('only boxes of one wire are followed: [%s]%s' % (name, digits))
                glyphs.append(('box', name))
                continue
            digits = ''
            while i < len(text) and text[i].isdigit() and len(digits) < 3:
                digits += text[i]
                i += 1
            d = [int(c) for c in digits] + [1, 1, 1]
            if ch in '-_':
                glyphs.append(('wires', d[0]))
            elif ch == 'x':
                glyphs.append(('cross', d[0], d[1]))
            elif ch in '<>nw':
                if d[0] != 1:
                    raise ValueError('only single wires are copied or merged: %s%d' % (ch, d[0]))
                glyphs.append((ch,))
            else:
                raise ValueError('glyph %r is not followed' % ch)
        cols.append(glyphs)
    return cols


def values(grid, inputs):
    """The values on the wires after each column of grid."""
    wires, out = list(inputs), []
    for col in _columns(grid):
        nxt, k = [], 0
        for g in col:
            if g[0] == 'wires':
                nxt += wires[k:k + g[1]]
                k += g[1]
            elif g[0] == 'cross':
                p, q = g[1], g[2]
                nxt += wires[k + p:k + p + q] + wires[k:k + p]
                k += p + q
            elif g[0] == '<':
                nxt += [wires[k] + '1', wires[k] + '2']
                k += 1
            elif g[0] == '>':
                nxt.append('(%s %s)' % (wires[k], wires[k + 1]))
                k += 2
            elif g[0] == 'n':
                nxt.append('1')
            elif g[0] == 'w':
                k += 1
            else:
                nxt.append('%s(%s)' % (g[1], wires[k]))
                k += 1
        if k != len(wires):
            raise ValueError('column %d takes %d wires, the one before gives %d' % (len(out) + 1, k, len(wires)))
        wires = nxt
        out.append(wires)
    return out


def _print_steps(steps):
    for key, grid in steps:
        print('%-7s %s' % (key, grid))


def _inputs(grid):
    """The number of wires that enter the first column."""
    count = 0
    for g in _columns(grid)[0]:
        count += {'wires': lambda: g[1], 'cross': lambda: g[1] + g[2], '<': lambda: 1, '>': lambda: 2,
                  'n': lambda: 0, 'w': lambda: 1, 'box': lambda: 1}[g[0]]()
    return count


USAGE = 'usage: steps.py values GRID [INPUTS] | reverse SOURCE | embed SOURCE PRE SUF'

if __name__ == '__main__':
    cmd = sys.argv[1] if len(sys.argv) > 1 else ''
    if cmd == 'values':
        grid = sys.argv[2]
        ins = sys.argv[3].split(',') if len(sys.argv) > 3 else list('abcdefgh'[:_inputs(grid)])
        for i, vs in enumerate(values(grid, ins)):
            print(i + 1, ' | '.join(vs))
    elif cmd == 'reverse':
        _print_steps(reverse(read_steps(sys.argv[2])))
    elif cmd == 'embed':
        _print_steps(embed(read_steps(sys.argv[2]), sys.argv[3], sys.argv[4]))
    else:
        sys.exit(USAGE)
