# Upside-down image of a proof source: every column read bottom to top, so
# each crossing exchanges its bundles; each step's rule is replaced by its
# upside-down rule. A proof about a monoid or a Hopf algebra turns into the
# proof of the same statement for the opposite algebra (left and right
# exchanged), which is again one of the theory's models.
import sys
from mirror import tokens

def flip_token(t):
    if t[0] in ('[', ':'):
        return '[%s]%s' % (t[1], t[2]) if t[0] == '[' else ':%s:' % t[1]
    c, d = t
    if c == 'x':
        dd = (d + '11')[:2]
        return 'x' + (dd[1] + dd[0] if d else '')
    return c + d

def flip_grid(g):
    return '.'.join(''.join(flip_token(t) for t in reversed(tokens(col))) for col in g.split('.'))

PAIRS = [('A2', 'A2lr'), ('A2r', 'A2l'), ('A3', 'A3r'), ('B1', 'B2'), ('B1r', 'B2r'), ('B3', 'B3r'),
         ('B5', 'B6'), ('B5r', 'B6r'), ('B8', "B8'"), ('B8r', "B8'r"), ('B9', "B9'"), ('B9r', "B9'r"),
         ('C1', 'C1r'), ('C2', "C2'"), ('C2r', "C2'r"), ('C3', 'C3r'), ('C4', "C4'"), ('C4r', "C4'r"),
         ('C13', 'C13r'), ('C14', 'C15'), ('C14r', 'C15r'), ('C16', 'C16r'), ('C17', 'C18'), ('C17r', 'C18r'),
         ('H5', "H5'"), ('H5r', "H5'r"), ('H6', "H6'"), ('F1', "F1'"), ('F1r', "F1'r")]
SAME = ['A1+', 'A1+>', 'A1-', 'A1<', 'A1>', 'A1+m', 'A5', 'A5r', 'B4-', 'B4+', 'B7', 'B7r', 'B10', 'B11',
        'C5', 'C5r', 'C6', 'C6r', 'C7', 'C7r', 'C8', 'C8r', 'C9', 'C9r', 'C10', 'C10r',
        'H1', 'H1r', 'H2', 'H2r', 'H3', 'H3r', 'H4', 'H4r', 'H7', 'H7r', 'H8', 'H8r', 'H9', 'H9r', 'H10', 'H10r',
        'F2', 'F2r', 'F3', 'F3r', "F3'", "F3'r"]
RULES = dict((k, k) for k in SAME)
for a, b in PAIRS:
    RULES[a] = b; RULES[b] = a

def flip_source(text, header):
    lines = [header.rstrip('\n'), '']
    for line in text.splitlines():
        s = line.strip()
        if not s or s.startswith('#') or s.split()[0] in ('title', 'theorem', 'theory'):
            continue
        key, grid = s.split(None, 1)
        if key == 'generator':
            lines.insert(len(lines) - 1, s)
            continue
        key = key if key == 'start' else RULES[key]
        lines.append('%-7s %s' % (key, flip_grid(grid)))
    return '\n'.join(lines) + '\n'

if __name__ == '__main__':
    src, dst, header = sys.argv[1], sys.argv[2], sys.argv[3]
    open(dst, 'w').write(flip_source(open(src).read(), open(header).read()))
