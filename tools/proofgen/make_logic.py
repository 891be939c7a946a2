# The longer logic proofs: "Proof by cases", "Constructive dilemma" and
# "Reductio ad absurdum". Their diagrams hold several formulas
# on parallel wires inside one outer frame; the helpers below draw a formula
# (a list of columns for one wire) on wire i of n, or several formulas side
# by side, so each step is written by which formula sits on which wire.
#   make_logic.py FOLDER cases N dilemma N reductio N
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import targets
IMP=lambda p,q: ['K','k<l','k%sKl'%p,'kk%sll'%q,'kL00l','L00']
NEG=lambda p: ['K','k%sl'%p,'L00']
OR=lambda p,q: ['K','k<l','kK-l','kk%sl-l'%p,'kL00-l','kKl','kk%sll'%q,'kL00l','L00']
P,Q,R=':10P:',':10Q:',':10R:'
def on(i,n,cols):
    "frame columns on wire i of n wires, inside the outer frame"
    return ['k'+'-'*i+c+'-'*(n-i-1)+'l' for c in cols]
def D(*cols):
    out=[]
    for c in cols:
        if isinstance(c,list): out+=c
        else: out.append(c)
    return 'K.'+'.'.join(out)+'.L00'
def par(n, frames):
    """columns for n wires where frames[i] (list of columns for one wire) runs on
    wire i; wires without a frame pass; a frame's wire ends with its last column"""
    m=max(len(c) for c in frames.values())
    cols=[]
    for j in range(m):
        col='k'
        for i in range(n):
            if i in frames:
                f=frames[i]
                if j<len(f): col+=f[j]
            else: col+='-'
        cols.append(col+'l')
    return cols

def proof_by_cases():
    HEAD = '# ((P implies R) and (Q implies R) and (P or Q)) implies R is not the four\n# of them together with not R. Not R ends its wire before a crossing, so it\n# may be moved beside Q implies R and then beside P implies R; in each the\n# inner not R is a copy of it and goes, leaving not Q and not P. Moved below\n# P or Q, not Q makes room for not P to meet P or Q, where it erases not P\n# and leaves Q. Q erases the Q inside not Q; the false that is left absorbs\n# Q, not P and not R; and not false is true.\ntitle   Proof by cases\ntheorem ((P(x) implies R(x)) and (Q(x) implies R(x)) and (P(x) or Q(x))) implies R(x) is true\ntheory  logic\n'
    steps=[]
    def s(k,*g): steps.append((k,D(*g)))
    G1=IMP(P,R); G2=IMP(Q,R); HH=OR(P,Q); RB=NEG(R); QB=NEG(Q); PB=NEG(P)
    s('start', 'k<l','k-<l','k--<l',on(3,4,RB),par(3,{0:G1,1:G2}),on(0,1,HH))
    s('L12r',  'k<l','k-<l','k--<l','k--xl',on(2,4,RB),par(3,{0:G1,1:G2}),on(0,1,HH))
    s('C6',    'k<l','k-<l','k--<l',on(2,4,RB),par(3,{0:G1,1:G2}),on(0,1,HH))
    s('C3r',   'k<l','k-<l','k-<-l',on(2,4,RB),par(3,{0:G1,1:G2}),on(0,1,HH))
    s('L12r',  'k<l','k-<l','k-<-l','k-x-l',on(1,4,RB),par(3,{0:G1,1:G2}),on(0,1,HH))
    s('C6',    'k<l','k-<l','k-<-l',on(1,4,RB),par(3,{0:G1,1:G2}),on(0,1,HH))
    s('L9',    'k<l','k-<l','k-<-l',on(1,4,RB),par(3,{0:G1,1:QB}),on(0,1,HH))
    s('C3',    'k<l','k-<l','k--<l',on(1,4,RB),par(3,{0:G1,1:QB}),on(0,1,HH))
    s('C3r',   'k<l','k<-l','k--<l',on(1,4,RB),par(3,{0:G1,1:QB}),on(0,1,HH))
    s('L12r',  'k<l','k<-l','k--<l','kx--l',on(0,4,RB),par(3,{0:G1,1:QB}),on(0,1,HH))
    s('C6',    'k<l','k<-l','k--<l',on(0,4,RB),par(3,{0:G1,1:QB}),on(0,1,HH))
    # Not P is drawn after not Q, not beside it: two frames side by side
    # cannot be parted, and Q must later reach the frame of not Q.
    s('L9',    'k<l','k<-l','k--<l',on(0,4,RB),on(1,3,QB),on(0,2,PB),on(0,1,HH))
    s('C6r',   'k<l','k<-l','k--<l','k--xl',on(0,4,RB),on(1,3,QB),on(0,2,PB),on(0,1,HH))
    s('L12',   'k<l','k<-l','k--<l',on(0,4,RB),on(2,3,QB),on(0,2,PB),on(0,1,HH))
    # Not Q passes not P and P or Q, each drawn whole, on other wires.
    s('A3r',   'k<l','k<-l','k--<l',on(0,4,RB),on(0,3,PB),on(1,2,QB),on(0,1,HH))
    s('A3r',   'k<l','k<-l','k--<l',on(0,4,RB),on(0,3,PB),on(0,2,HH),on(0,1,QB))
    s('C3',    'k<l','k-<l','k--<l',on(0,4,RB),on(0,3,PB),on(0,2,HH),on(0,1,QB))
    s('C3r',   'k<l','k-<l','k-<-l',on(0,4,RB),on(0,3,PB),on(0,2,HH),on(0,1,QB))
    s('L10',   'k<l','k-<l','k-<-l',on(0,4,RB),on(0,3,PB),on(0,2,['K','kKl','kk:10Q:ll','kL00l','L00']),on(0,1,QB))
    s('L1',    'k<l','k-<l','k-<-l',on(0,4,RB),on(0,3,PB),on(0,2,[Q]),on(0,1,QB))
    s('A2',    'k<l','k-<l','k-<-l',on(0,4,RB),on(0,3,PB),'k:10Q:Kl','kk:10Q:ll','kL00l')
    s('C3',    'k<l','k-<l','k--<l',on(0,4,RB),on(0,3,PB),'k:10Q:Kl','kk:10Q:ll','kL00l')
    # The copy of Q passes not R and not P, to stand before Q and not Q.
    s('A3r',   'k<l','k-<l',on(0,3,RB),'k-<l',on(0,3,PB),'k:10Q:Kl','kk:10Q:ll','kL00l')
    s('A3r',   'k<l','k-<l',on(0,3,RB),on(0,2,PB),'k<l','k:10Q:Kl','kk:10Q:ll','kL00l')
    s("L2'",   'k<l','k-<l',on(0,3,RB),on(0,2,PB),'k<l','k:10Q:Kl','kkwll','kL00l')
    s('L3',    'k<l','k-<l',on(0,3,RB),on(0,2,PB),'kKl','kkwll','kL00l')
    s('L11',   'k<l',on(0,2,RB),'kKl','kkwll','kL00l')
    s('L11',   'kKl','kkwll','kL00l')
    steps.append(('L1','w'))
    return HEAD, steps

def constructive_dilemma():
    HEAD = '# ((P implies R) and (Q implies S) and (P or Q)) implies (R or S) is not the\n# three together with not (R or S). The double frame around not R and not S\n# goes. Not R and not S end their wires before crossings, so copying being\n# associative and commutative they may be moved up beside P implies R and\n# Q implies S, where they erase the not R and not S inside, leaving not P\n# and not Q. Not P moves down past not S and not Q to meet P or Q, where it\n# erases not P, and the double frame around Q goes. Not Q moves past Q, and\n# Q erases the Q inside not Q; the false that is left absorbs not P, not S\n# and not R; and not false is true.\ntitle   Constructive dilemma\ntheorem ((P(x) implies R(x)) and (Q(x) implies S(x)) and (P(x) or Q(x))) implies (R(x) or S(x)) is true\ntheory  logic\nnotable\n'
    S=':10S:'
    F={'A1':IMP(P,R),'A2':IMP(Q,S),'H':OR(P,Q),'RB':NEG(R),'SB':NEG(S),'PB':NEG(P),'QB':NEG(Q),
       'DQ':['K','kKl','kk:10Q:ll','kL00l','L00'],'Q':[Q],'F':['K','kwl','L00']}
    N=['K','kKl','kk<ll','kkKKll','kkk%slk%slll'%(R,S),'kkL00L00ll','kL00l','L00']
    def render(copies, order, rsblk, blocks, pre=(), mid=(), fr=None, after=None):
        """copies: copy columns; order: wire names after them (and after pre);
        rsblk: names drawn in the first block (side by side); blocks: (name, frame)
        pairs drawn one after another; mid: columns between the first block and
        the rest, drawn on the wires then alive"""
        fr=fr or {}
        cols=list(copies)+list(pre)
        n=len(order)
        cols+=par(n,{order.index(x):(fr[x] if x in fr else F[x]) for x in rsblk})
        alive=[x for x in order if x not in rsblk]
        cols+=list(mid)
        if after: alive=list(after)
        for x,f in blocks:
            cols+=on(alive.index(x),len(alive),F[f])
            alive.remove(x)
        return D(cols)
    steps=[]
    def s(k,*a,**kw): steps.append((k,render(*a,**kw)))
    C=['k<l','k-<l','k--<l']
    s('start', C, ['A1','A2','H','N'], ['N'], [('A1','A1'),('A2','A2'),('H','H')], fr={'N':N})
    C5=C+['k---<l']
    RS=['RB','SB']
    def b(a1='A1',a2='A2',h='H'): return [('A1',a1),('A2',a2),('H',h)]
    s('L7',    C5, ['A1','A2','H','RB','SB'], RS, b())
    s('C3r',   C+['k--<-l'], ['A1','A2','H','RB','SB'], RS, b())
    s('L12r',  C+['k--<-l'], ['A1','A2','RB','H','SB'], RS, b(), pre=['k--x-l'])
    s('C6',    C+['k--<-l'], ['A1','A2','RB','H','SB'], RS, b())
    s('C3',    C5, ['A1','A2','RB','H','SB'], RS, b())
    s('C3r',   ['k<l','k-<l','k-<-l','k---<l'], ['A1','A2','RB','H','SB'], RS, b())
    s('L12r',  ['k<l','k-<l','k-<-l','k---<l'], ['A1','RB','A2','H','SB'], RS, b(), pre=['k-x--l'])
    s('C6',    ['k<l','k-<l','k-<-l','k---<l'], ['A1','RB','A2','H','SB'], RS, b())
    s('C3',    C5, ['A1','RB','A2','H','SB'], RS, b())
    s('C3r',   ['k<l','k<-l','k--<l','k---<l'], ['A1','RB','A2','H','SB'], RS, b())
    s('L12r',  ['k<l','k<-l','k--<l','k---<l'], ['RB','A1','A2','H','SB'], RS, b(), pre=['kx---l'])
    s('C6',    ['k<l','k<-l','k--<l','k---<l'], ['RB','A1','A2','H','SB'], RS, b())
    s('L9',    ['k<l','k<-l','k--<l','k---<l'], ['RB','A1','A2','H','SB'], RS, b('PB'))
    C4=['k<l','k<-l','k--<l']
    s('L12r',  C4+['k---<l'], ['RB','A1','A2','SB','H'], RS, b('PB'), pre=['k---xl'])
    s('C6',    C4+['k---<l'], ['RB','A1','A2','SB','H'], RS, b('PB'))
    s('C3r',   C4+['k--<-l'], ['RB','A1','A2','SB','H'], RS, b('PB'))
    s('L12r',  C4+['k--<-l'], ['RB','A1','SB','A2','H'], RS, b('PB'), pre=['k--x-l'])
    s('C6',    C4+['k--<-l'], ['RB','A1','SB','A2','H'], RS, b('PB'))
    s('L9',    C4+['k--<-l'], ['RB','A1','SB','A2','H'], RS, b('PB','QB'))
    s('C3',    ['k<l','k-<l','k--<l','k--<-l'], ['RB','A1','SB','A2','H'], RS, b('PB','QB'))
    s('C3',    ['k<l','k-<l','k--<l','k---<l'], ['RB','A1','SB','A2','H'], RS, b('PB','QB'))
    s('C3r',   ['k<l','k-<l','k-<-l','k---<l'], ['RB','A1','SB','A2','H'], RS, b('PB','QB'))
    s('L12r',  ['k<l','k-<l','k-<-l','k---<l'], ['RB','SB','A1','A2','H'], RS, b('PB','QB'), pre=['k-x--l'])
    s('C6',    ['k<l','k-<l','k-<-l','k---<l'], ['RB','SB','A1','A2','H'], RS, b('PB','QB'))
    s('C3',    ['k<l','k-<l','k--<l','k---<l'], ['RB','SB','A1','A2','H'], RS, b('PB','QB'))
    s('C3r',   ['k<l','k-<l','k--<l','k--<-l'], ['RB','SB','A1','A2','H'], RS, b('PB','QB'))
    s('C6r',   ['k<l','k-<l','k--<l','k--<-l'], ['RB','SB','A1','A2','H'], RS, b('PB','QB'), pre=['k--x-l'])
    s('L12',   ['k<l','k-<l','k--<l','k--<-l'], ['RB','SB','A2','A1','H'], RS, b('PB','QB'))
    s('C3',    ['k<l','k-<l','k--<l','k---<l'], ['RB','SB','A2','A1','H'], RS, b('PB','QB'))
    C3c=['k<l','k-<l','k--<l']
    def tail(h='H'): return on(1,3,F['PB'])+on(0,2,F['QB'])+(on(0,1,F[h]) if h!='Q' else ['k:10Q:l'])
    # The copy passes the two frames side by side in one interchange.
    steps.append(('A3r', D(C3c+['kKK--l','kk:10R:lk:10S:l--l','kL00L00--l','k-<l']+tail())))
    RS4=['kKK--l','kk:10R:lk:10S:l--l','kL00L00--l']
    steps.append(('L10', D(C3c+RS4+['k-<l']+tail('DQ'))))
    steps.append(('L1',  D(C3c+RS4+['k-<l']+tail('Q'))))
    steps.append(('C6r', D(C3c+RS4+['k-<l','k-xl']+tail('Q'))))
    steps.append(('L12', D(C3c+RS4+['k-<l']+on(2,3,F['PB'])+on(0,2,F['QB'])+['k:10Q:l'])))
    steps.append(('C3r', D(C3c+RS4+['k<-l']+on(2,3,F['PB'])+on(0,2,F['QB'])+['k:10Q:l'])))
    steps.append(('C3r', D(['k<l','k-<l','k-<-l']+RS4[:0]+['kKK--l','kk:10R:lk:10S:l--l','kL00L00--l']+['k<-l']+on(2,3,F['PB'])+on(0,2,F['QB'])+['k:10Q:l'])))
    C34=['k<l','k-<l','k-<-l']
    RS4=['kKK--l','kk:10R:lk:10S:l--l','kL00L00--l']
    PB3=on(2,3,F['PB'])
    steps.append(('C6r', D(C34+RS4+['k<-l','kx-l']+PB3+on(0,2,F['QB'])+['k:10Q:l'])))
    steps.append(('L12', D(C34+RS4+['k<-l']+PB3+on(1,2,F['QB'])+['k:10Q:l'])))
    steps.append(('A3r', D(C34+RS4+['k<-l']+PB3+['k:10Q:-l','kKl','kk:10Q:ll','kL00l'])))
    steps.append(('A2',  D(C34+RS4+['k<-l']+PB3+['k:10Q:Kl','kk:10Q:ll','kL00l'])))
    steps.append(("L2'", D(C34+RS4+['k<-l']+PB3+['k:10Q:Kl','kkwll','kL00l'])))
    steps.append(('L3',  D(C34+RS4+on(1,2,F['PB'])+['kKl','kkwll','kL00l'])))
    BOT=['kKl','kkwll','kL00l']
    RSB3=par(3,{0:F['RB'],1:F['SB']})
    steps.append(('C3',  D(['k<l','k-<l','k--<l']+RS4+on(1,2,F['PB'])+BOT)))
    steps.append(('A3r', D(['k<l','k-<l']+RSB3+['k<l']+on(1,2,F['PB'])+BOT)))
    steps.append(('L12r',D(['k<l','k-<l']+RSB3+['k<l','kxl']+on(0,2,F['PB'])+BOT)))
    steps.append(('C6',  D(['k<l','k-<l']+RSB3+['k<l']+on(0,2,F['PB'])+BOT)))
    steps.append(('L11', D(['k<l','k-<l']+RSB3+BOT)))
    steps.append(('L11', D(['k<l']+par(2,{0:F['RB']})+BOT)))
    steps.append(('L11', D(BOT)))
    steps.append(('L1', 'w'))
    return HEAD, steps

def reductio():
    HEAD = '# ((P implies Q) and (P implies not Q)) implies not P is not the two\n# together with not not P. The double frame around P goes. P erases the P\n# inside P implies Q, and the double frame around Q goes; P is moved past Q\n# and erases the P inside P implies not Q, leaving not Q. Q erases the Q\n# inside not Q; the false that is left absorbs P and Q; not false is true.\ntitle   Reductio ad absurdum\ntheorem ((P(x) implies Q(x)) and (P(x) implies not Q(x))) implies not P(x) is true\ntheory  logic\n'
    steps=[]
    def s(k,*g): steps.append((k,D(*g)))
    G1=IMP(P,Q); G2=['K','k<l','k%s%sl'%(P,Q),'L00']
    NN=['K','kKl','kk%sll'%P,'kL00l','L00']
    s('start', 'k<l','k-<l',on(0,3,NN),on(0,2,G1),on(0,1,G2))
    s('L1',    'k<l','k-<l','k:10P:--l',on(0,2,G1),on(0,1,G2))
    s('C3r',   'k<l','k<-l','k:10P:--l',on(0,2,G1),on(0,1,G2))
    s('A2',    'k<l','k<-l','k:10P:K-l',on(0,2,G1)[1:],on(0,1,G2))
    s('L8',    'k<l','k<-l','k:10P:K-l',on(0,2,['K','kKl','kk:10Q:ll','kL00l','L00'])[1:],on(0,1,G2))
    s('L1',    'k<l','k<-l','k:10P::10Q:-l',on(0,1,G2))
    s('A2r',   'k<l','k<-l','k:10P:--l','k:10Q:-l',on(0,1,G2))
    s('C6r',   'k<l','k<-l','kx-l','k:10P:--l','k:10Q:-l',on(0,1,G2))
    s('B12',   'k<l','k<-l','k-:10P:-l','k:10Q:-l',on(0,1,G2))
    s('C3',    'k<l','k-<l','k-:10P:-l','k:10Q:-l',on(0,1,G2))
    s('A3r',   'k<l','k-<l','k:10Q:--l','k:10P:-l',on(0,1,G2))
    s('A2',    'k<l','k-<l','k:10Q:--l','k:10P:Kl',on(0,1,G2)[1:])
    s('L2',    'k<l','k-<l','k:10Q:--l','k:10P:Kl','kk:10Q:ll','kL00l')
    T=('kk:10Q:ll','kL00l')
    s('C3r',   'k<l','k<-l','k:10Q:--l','k:10P:Kl',*T)
    s('C6r',   'k<l','k<-l','kx-l','k:10Q:--l','k:10P:Kl',*T)
    s('B12',   'k<l','k<-l','k-:10Q:-l','k:10P:Kl',*T)
    s('C3',    'k<l','k-<l','k-:10Q:-l','k:10P:Kl',*T)
    s('A3r',   'k<l','k-<l','k:10P:--l','k:10Q:Kl',*T)
    s("L2'",   'k<l','k-<l','k:10P:--l','k:10Q:Kl','kkwll','kL00l')
    s('L3',    'k<l','k:10P:Kl','kkwll','kL00l')
    s('L3',    'kKl','kkwll','kL00l')
    steps.append(('L1','w'))
    return HEAD, steps


PROOFS = {'cases': ('Proof by cases', proof_by_cases),
          'dilemma': ('Constructive dilemma', constructive_dilemma),
          'reductio': ('Reductio ad absurdum', reductio)}

if __name__ == '__main__':
    folder, numbers = targets.parse(sys.argv, dict((name, title) for name, (title, _) in PROOFS.items()))
    for name, number in numbers.items():
        head, steps = PROOFS[name][1]()
        targets.write(folder, number, head, ['%-7s %s' % step for step in steps])
