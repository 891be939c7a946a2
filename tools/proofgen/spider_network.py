# The spider theorem for a network of twenty-four dots (the proof titled "A
# network of twenty-four dots is one spider"), from a plan of rewrites.
# usage: python3 spider_network.py SOURCE (the proof source; its header, up
# to the first blank line, is kept and the steps are written after it)
#
# Each entry of a plan is (rule, first column, number of columns replaced,
# the columns that replace them); the script applies them in turn and checks
# that the wire counts of neighbouring columns still agree, which catches
# the commonest slip when a step is written by hand.
import re
import sys

NETWORK = ('<--.->-.-<-.-->.--<.->-.-<-.>--'   # four edges woven between the wires
           '.--!-.->--.-->'                    # a cup bridging wires 2 and 3
           '.x-'                               # a crossing
           '.<<-.-)--'                         # a cap bridging wires 1 and 2
           '.<--.-x-.-->'                      # an edge from wire 1 to wire 3
           '.!---.->--.>--'                    # a cup bent back into wire 1
           '.-<<.--x-.->>'                     # four dots joined in a square
           '.<-<.-x--.--)-'                    # a cap bridging wires 1 and 3
           '.-!--.>---.-x-.-->')               # a cup bridging wires 1 and 3

PLAN = [
    # the first four dots: the Frobenius law moves each product before its copy
    ('F1', 0, 2, '>-.<-'), ('F1', 2, 2, '->.-<'), ('F1', 1, 2, '>.<'),
    ('C3r', 3, 2, '-<.-<-'), ('F2', 4, 2, '---'), ('A1-', 3, 3, '-<.-<-'),
    ('C3r', 2, 2, '<.<-'), ('C3r', 3, 2, '<-.<--'), ('F2', 4, 2, '---'),
    ('A1-', 3, 3, '<-.--!-'),
    # the cup bridging wires 2 and 3
    ('A3', 5, 2, '--->.->-'), ('F6', 4, 2, '--<'), ('C3', 2, 2, '<.-<'),
    ('C3r', 3, 2, '-<.-<-'), ('F2', 4, 2, '---'), ('A1-', 3, 3, '-<.x-'),
    # the crossing
    ('C3r', 2, 2, '<.<-'), ('C6', 3, 2, '<-'),
    # the cap bridging wires 1 and 2
    ('A2r', 4, 1, '<--.--<-'), ('C3', 3, 2, '<-.-<-'), ('C3r', 4, 2, '-<-.-<--'),
    ("F3'", 6, 1, '->--.-w--'), ('F2', 5, 2, '----'), ('A1-', 4, 3, '-<-.-w--'),
    ('C4', 4, 2, '---'), ('A1-', 3, 3, '<-.<--'),
    # the edge from wire 1 to wire 3
    ('C3', 3, 2, '<-.-<-'), ('C6', 4, 2, '-<-'), ('C3', 2, 2, '<.-<'),
    ('C3', 3, 2, '-<.--<'), ('F2', 4, 2, '---'), ('A1-', 3, 3, '-<.!---'),
    # the cup bent back into wire 1
    ('F6', 4, 2, '<--'), ('F2', 4, 2, '---'), ('A1-', 3, 3, '-<.-<<'),
    # the square
    ('A2r', 4, 1, '-<-.---<'), ('C3', 3, 2, '-<.--<'), ('C3r', 4, 2, '--<.--<-'),
    ('C6', 5, 2, '--<-'), ('C3r', 3, 2, '-<.-<-'), ('C3r', 4, 2, '-<-.-<--'),
    ('A2r', 6, 1, '->--.-->'), ('F2', 5, 2, '----'), ('A1-', 4, 3, '-<-.-->'),
    ('C3', 3, 2, '-<.--<'), ('F2', 4, 2, '---'), ('A1-', 3, 3, '-<.<-<'),
    # the cap bridging wires 1 and 3
    ('A2r', 4, 1, '<--.---<'), ('C3r', 2, 2, '<.<-'), ('C3', 3, 2, '<-.-<-'),
    ('C6', 4, 3, '-<-.---<'), ('C3', 2, 2, '<.-<'), ('C3', 3, 2, '-<.--<'),
    ('C3r', 4, 2, '--<.--<-'), ("F3'", 6, 1, '-->-.--w-'), ('F2', 5, 2, '----'),
    ('A1-', 4, 3, '--<.--w-'), ('C4', 4, 2, '---'), ('A1-', 3, 3, '-<.-!--'),
    # the cup bridging wires 1 and 3
    ('F3', 4, 1, '-n--.-<--'), ("F1'", 5, 2, '>--.<--'), ("C2'", 4, 2, '---'),
    ('A1-', 3, 3, '-<.<--'), ('C3r', 2, 2, '<.<-'), ('C3', 3, 2, '<-.-<-'),
    ('C6', 4, 2, '-<-'), ('C3', 2, 2, '<.-<'), ('C3', 3, 2, '-<.--<'),
    ('F2', 4, 2, '---'), ('A1>', 3, 2, '-<'),
]

ARITY = {'-': lambda p: (p, p), 'x': None, '<': lambda p: (p, 2 * p),
         '>': lambda p: (2 * p, p), '!': lambda p: (0, p + 1), 'n': lambda p: (0, p),
         ')': lambda p: (p + 1, 0), 'w': lambda p: (p, 0)}


def wires(column):
    """The numbers of wires that a column of dots, wires and crossings takes and gives."""
    ins = outs = 0
    for ch, digits in re.findall(r'([-x<>!n)w])(\d{0,2})', column):
        d = [int(c) for c in digits] + [1, 1]
        a, b = (d[0] + d[1], d[0] + d[1]) if ch == 'x' else ARITY[ch](d[0])
        ins, outs = ins + a, outs + b
    return ins, outs


def check(grid):
    columns = [wires(c) for c in grid.split('.')]
    for (_, before), (after, _) in zip(columns, columns[1:]):
        if before != after:
            sys.exit('wire counts disagree in ' + grid)


def steps():
    columns = NETWORK.split('.')
    lines = ['start   ' + NETWORK]
    for rule, first, count, new in PLAN:
        columns[first:first + count] = new.split('.')
        grid = '.'.join(columns)
        check(grid)
        lines.append('%-7s %s' % (rule, grid))
    return lines


if __name__ == '__main__':
    source = sys.argv[1]
    head = open(source).read().split('\n\n')[0] + '\n'
    open(source, 'w').write(head + '\n' + '\n'.join(steps()) + '\n')
