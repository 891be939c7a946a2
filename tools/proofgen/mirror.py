# Mirror image of a proof source: columns reversed, inputs and outputs
# exchanged; each step's rule is replaced by its mirror-image rule.
#   mirror.py SOURCE TARGET [HEADER]
# writes the mirror image of the steps of SOURCE to TARGET after the header of
# HEADER (everything before its start line; TARGET's own if not given). It
# makes the kept duals "The other snake equation" (from "The snake
# equation"), "The antipode reverses copying" (from "The antipode reverses
# products") and "The antipode of a cocommutative Hopf algebra is an
# involution" (from "The antipode of a commutative Hopf algebra is an
# involution").
import sys

def tokens(col):
    out = []; i = 0
    while i < len(col):
        c = col[i]; i += 1
        if c == ':':
            j = col.index(':', i); name = col[i:j]; i = j + 1
            out.append((':', name)); continue
        if c == '[':
            j = col.index(']', i); text = col[i:j]; i = j + 1
            d = ''
            while i < len(col) and col[i].isdigit() and len(d) < 3:
                d += col[i]; i += 1
            out.append(('[', text, d)); continue
        d = ''
        while i < len(col) and col[i].isdigit() and len(d) < 3:
            d += col[i]; i += 1
        out.append((c, d))
    return out

SWAP = {'<': '>', '>': '<', 'n': 'w', 'w': 'n', '!': ')', ')': '!', 'K': 'L', 'L': 'K'}

def mirror_token(t):
    if t[0] == '[':
        d = (t[2] + '111')[:3]
        return '[%s]%s' % (t[1], d[0] + d[2] + d[1] if t[2] else '')
    if t[0] == ':':
        name = t[1]; d = ''
        while name[:1].isdigit() and len(d) < 3:
            d += name[0]; name = name[1:]
        dd = (d + '11')[:2]
        return ':%s%s:' % (dd[1] + dd[0] if d else '', name)
    c, d = t
    if c == 'x':
        dd = (d + '11')[:2]
        return 'x' + (dd[1] + dd[0] if d else '')
    return SWAP.get(c, c) + d

def mirror_grid(g):
    return '.'.join(''.join(mirror_token(t) for t in tokens(col)) for col in reversed(g.split('.')))

RULES = {'C1': 'C3', 'C1r': 'C3r', 'C3': 'C1', 'C3r': 'C1r', 'C2': 'C4', 'C2r': 'C4r', "C2'": "C4'", "C2'r": "C4'r",
         'C4': 'C2', 'C4r': 'C2r', "C4'": "C2'", "C4'r": "C2'r", 'C7': 'C8', 'C7r': 'C8r', 'C8': 'C7', 'C8r': 'C7r',
         'C9': 'C10', 'C9r': 'C10r', 'C10': 'C9', 'C10r': 'C9r', 'C5': 'C6', 'C5r': 'C6r', 'C6': 'C5', 'C6r': 'C5r',
         'A3': 'A3r', 'A3r': 'A3', 'A2': 'A2lr', 'A2lr': 'A2', 'A2l': 'A2r', 'A2r': 'A2l',
         'A1+': 'A1+>', 'A1+>': 'A1+', 'A1-': 'A1-', 'A1<': 'A1>', 'A1>': 'A1<',
         'B1': 'B2r', 'B1r': 'B2', 'B2': 'B1r', 'B2r': 'B1', 'B3': 'B3', 'B3r': 'B3r', 'B4-': 'B4-', 'B4+': 'B4+',
         'B5': 'B6', 'B5r': 'B6r', 'B6': 'B5', 'B6r': 'B5r', 'B7': 'B7', 'B7r': 'B7r',
         'B8': 'B9', 'B8r': 'B9r', "B8'": "B9'", "B8'r": "B9'r", 'B9': 'B8', 'B9r': 'B8r', "B9'": "B8'", "B9'r": "B8'r",
         'F1': "F1'", "F1'": 'F1', 'F1r': "F1'r", "F1'r": 'F1r', 'F2': 'F2', 'F2r': 'F2r',
         'F3': "F3'", "F3'": 'F3', 'F3r': "F3'r", "F3'r": 'F3r', 'F4': "F4'", "F4'": 'F4', 'F4r': "F4'r", "F4'r": 'F4r',
         'F5': "F5'", "F5'": 'F5', 'F6': "F6'", "F6'": 'F6', 'F7': "F7'", "F7'": 'F7', 'F7r': "F7'r", "F7'r": 'F7r',
         'C13': 'C16', 'C13r': 'C16r', 'C16': 'C13', 'C16r': 'C13r', 'C14': 'C17', 'C14r': 'C17r', 'C17': 'C14',
         'C17r': 'C14r', 'C15': 'C18', 'C15r': 'C18r', 'C18': 'C15', 'C18r': 'C15r', 'A1+m': 'A1+m',
         'H7': 'H10', 'H7r': 'H10r', 'H10': 'H7', 'H10r': 'H7r', 'H8': 'H9', 'H8r': 'H9r', 'H9': 'H8', 'H9r': 'H8r',
         'C11': 'C12', 'C12': 'C11', 'H1': 'H1', 'H1r': 'H1r', 'H2': 'H3', 'H2r': 'H3r', 'H3': 'H2', 'H3r': 'H2r', 'H4': 'H4', 'H4r': 'H4r',
         'H5': 'H5', 'H5r': 'H5r', "H5'": "H5'", "H5'r": "H5'r", 'H6': 'H6', "H6'": "H6'"}

def split_source(text):
    """The header of a source (everything before its start line) and its steps."""
    lines = text.splitlines(True)
    first = next(i for i, line in enumerate(lines) if line.split()[:1] == ['start'])
    steps = [line.split(None, 1) for line in lines[first:] if line.strip() and not line.startswith('#')]
    return ''.join(lines[:first]), [(key, grid.strip()) for key, grid in steps]

def mirror_source(text, header):
    lines = [header.rstrip('\n'), '']
    for key, grid in split_source(text)[1]:
        key = key if key == 'start' else RULES[key]
        lines.append('%-7s %s' % (key, mirror_grid(grid)))
    return '\n'.join(lines) + '\n'

if __name__ == '__main__':
    if len(sys.argv) not in (3, 4):
        sys.exit('usage: mirror.py SOURCE TARGET [HEADER]')
    src, dst = sys.argv[1], sys.argv[2]
    header = split_source(open(sys.argv[3] if len(sys.argv) == 4 else dst).read())[0]
    text = mirror_source(open(src).read(), header)
    with open(dst, 'w') as f:
        f.write(text)
