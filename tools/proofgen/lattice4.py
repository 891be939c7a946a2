# A product copied into four (proof 128), from the steps of proof 112.
# usage: python3 lattice4.py FOLDER (the folder of the proof sources)
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
out = sys.argv[1]
from words import WordProof, transform, cross
src = [l.split() for l in open(os.path.join(out, '112.proof')) if l[:1] not in '#\n' and l.split()[0] not in ('title','theorem','theory')]
lines = []
def st(k, g): lines.append('%-7s %s' % (k, g))
for k, g in src:
    st(k, g + '.<--')
C = '<<.<-<-.--x--.-xx-.'
st('A2r', C + '>----.->>.<--')
st('A3r', C + '>----.<----.-->>')
st('H1',  C + '<<----.-x-----.>>----.-->>')
M = '.-x-5.>>----.-->>'
st('A2r', '<<.<-<-.--x--.-xx-.<-----.--<----' + M)
st('A3r', '<<.<-<-.--x--.<-----.--xx-.--<----' + M)
st('A3r', '<<.<-<-.<-----.---x--.--xx-.--<----' + M)
st('A2l', '<<.<-<-.<-----.---x--.----x-.--x---.--<----' + M)
st('B2r', '<<.<-<-.<-----.---x--.----x-.---<---.-2x12-3' + M)
st('A3r', '<<.<-<-.<-----.---x--.---<---.-5x-.-2x12-3' + M)
st('B2r', '<<.<-<-.<-----.----<--.-3x12-2.-5x-.-2x12-3' + M)
st('A2',  '<<.<-<-.<--<--.-3x12-2.-5x-.-2x12-3' + M)
F = '<<.<-<-.<--<--.'
T = '.>>----.-->>'
def w(word): return '.'.join(cross(8, i) for i in word)
st('B6r', F + w([3, 4, 5]) + '.-2x12-3.-x-5' + T)
st('B6r', F + w([3, 4, 5, 2, 3, 1]) + T)
p = WordProof(8, [3, 4, 5, 2, 3, 1])
m = []; transform([3, 4, 5, 2, 3, 1], [3, 2, 4, 1, 3, 5], 0, 8, m); p.apply_moves(m)
for l in p.lines[1:]:
    k, g = l.split(); st(k, F + g + T)
st('A2', F + '-3x-3.-2xx-2.-x-5.-3x-3.-5x-' + T)
st('A2', F + '-3x-3.-2xx-2.-xx-3.-5x-' + T)
st('A2', F + '-3x-3.-2xx-2.-xxx-' + T)
st('A2', F + '-3x-3.-2xx-2.-xxx-.>>>>')
head = open(os.path.join(out, '128.proof')).read().split('\n\n')[0] + '\n'
open(os.path.join(out, '128.proof'), 'w').write(head + '\n' + '\n'.join(lines) + '\n')
