# The command line that the generators share, and the writing of a source.
#
#   SCRIPT FOLDER NAME N [NAME N ...]
#
# Each NAME is a proof the script writes, or one it reads, and N is its number
# in the library. The numbers change whenever the library is reordered, so no
# script keeps them: they are given on every run.
import os
import sys


def parse(argv, outputs, inputs=None):
    """The folder and {name: number} from argv. outputs and inputs map each name
    to the title of its proof. Every input must be given; of the outputs, those
    given are written."""
    inputs = inputs or {}
    names = dict(inputs)
    names.update(outputs)

    def usage(problem):
        lines = [problem, 'usage: %s FOLDER %s' % (os.path.basename(argv[0]),
                                                  ' '.join('%s N' % name for name in names))]
        lines += ['  %-11s %s' % (name, title) for name, title in names.items()]
        sys.exit('\n'.join(lines))

    if len(argv) < 4 or len(argv) % 2:
        usage('expected a folder and pairs of a name and a number')
    chosen = {}
    for name, number in zip(argv[2::2], argv[3::2]):
        if name not in names:
            usage('unknown name %r' % name)
        if not number.isdigit():
            usage('%s: %r is not a proof number' % (name, number))
        chosen[name] = int(number)
    missing = [name for name in inputs if name not in chosen]
    if missing:
        usage('the input proofs %s are needed' % ', '.join(missing))
    if not any(name in chosen for name in outputs):
        usage('no proof to write')
    return argv[1], chosen


def path(folder, number):
    return os.path.join(folder, '%d.proof' % number)


def write(folder, number, head, lines):
    """A source: head (the comment, title, theorem and theory lines), the
    equation it proves, and the steps, each 'KEY GRID'."""
    first, last = lines[0].split()[1], lines[-1].split()[1]
    with open(path(folder, number), 'w') as f:
        f.write(head + 'proves  %s = %s\n\n' % (first, last) + '\n'.join(lines) + '\n')
    print('%d.proof: %d steps' % (number, len(lines) - 1))
