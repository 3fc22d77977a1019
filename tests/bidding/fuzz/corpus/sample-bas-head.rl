






@* ;  'e
@#d3Ud4#d5V#d6
@ dA,6+
@!e&,6*
@$e'(aeQ2!B)
@$e((@<e)#e*,61aeQe)LaeRe*)
@$e+(b.(c")R0RLb.(c$)Q04Lb.(c%)Q0>)
@$e,(KaF(@I)LKaF(@K))
@$e-(@<e.,6"a%(e.)Q0!La%(e.)R0')
@$e/(aeQ2!BM(aeQ2!.LaeGb.(c")Gb.(c#)Q2"B))
@$e0(b.(@D)P0HLb.(@C)P0H)
@$e1(a$Q0$M(a$N0#La(N@G))
@$e2(@<e.,6"a%(e.)Q0!La%(e.)R0'La&(e.)P@G)
@$e3(@<e4,6*an(e4)Q0HM(an(e4)Q0>Lb.(e4)Q04)M(an(e4)Q04Lb.(e4)Q0>)M(an(e4)Q0*Lb.(e4)Q0H))
@ e5,6,
@%e6,6"(@<e4,6+e5&0 #@/e4Ra&(a.)@0e5&0!@2@@(00I(a%(a.)Ge5)Ge4)U6"V)


@$e7(@<e8#e9#e.,6"e2(e8)Le2(e9)Le2(e.)La%(e.)R0"La&(e8)Sa&(e9)La&(e.)Sa&(e8)La&(e.)Sa&(e9))
@%e:,6*(@<e8#e9#e.,6"@@(0&Ha&(e8)Ha&(e9)Ha&(e.))U6*V)


























A X  7`U0 V@B
@.natural 

C0!,7CE #  (Z,@A
C0",7DE $  (k,@A
C0#,7EE %  ),,@A
C0*,7 E &  )=,@AF &  )N,b2(@F#0H)
C0+,7!E '  )_,@AF '  * ,b2(@E#0H)
C0,,7"E (  *1,@AF (  *B,b2(@D#0H)
C0-,7#E )  *S,@AF )  *d,b2(@C#0H)
C0.,7$E *  +%,@AF *  +3,ai(0\)
C0/,7%E +  +D,@AF +  +U,b2(@F#0H)
C00,7&E ,  +f,@AF ,  ,',b2(@E#0H)
C01,7'E -  ,8,@AF -  ,I,b2(@D#0H)
C02,7(E .  ,Z,@AF .  ,k,b2(@C#0H)
C03,7)E /  -,,@AF /  -:,ai(0\)
C04,7*E 0  -K,@AF 0  -\,b2(@F#0H)
C05,7+E 1  -m,@AF 1  ..,b2(@E#0H)
C06,7,E 2  .?,@AF 2  .P,b2(@D#0H)
C07,7-E 3  .a,@AF 3  /",b2(@C#0H)
C08,7.E 4  /3,@AF 4  /A,ai(0\)
C09,7/E 5  /R,@AF 5  /c,b2(@F#0H)
C0:,70E 6  0$,@AF 6  05,b2(@E#0H)
C0;,71E 7  0F,@AF 7  0W,b2(@D#0H)
C0<,72E 8  0h,@AF 8  1),b2(@C#0H)
C0=,73E 9  1:,@AF 9  1H,ai(0\)
C0>,74E :  1Y,@AF :  1j,b2(@F#0H)
C0?,75E ;  2+,@AF ;  2<,b2(@E#0H)
C0@,76E <  2M,@AF <  2^,b2(@D#0H)
C0A,77E =  2o,@AF =  30,b2(@C#0H)
C0B,78E >  3A,@AF >  3O,ai(0\)
C0C,79E ?  3`,@AF ?  4!,b2(@F#0H)
C0D,7:E @  42,@AF @  4C,b2(@E#0H)
C0E,7;E A  4T,@AF A  4e,b2(@D#0H)
C0F,7<E B  5&,@AF B  57,b2(@C#0H)
C0G,7=E C  5H,@AF C  5V,ai(0\)
C0H,7>E D  5g,@AF D  6(,b2(@F#0H)
C0I,7?E E  69,@AF E  6J,b2(@E#0H)
C0J,7@E F  6[,@AF F  6l,b2(@D#0H)
C0K,7AE G  7-,@AF G  7>,b2(@C#0H)
C0L,7BE H  7O,@AF H  7],ai(0\)$
B


A ]  A.U0 Ve,LaF(@H)LaF(@J)
@.placement 


C@\0!,7C@&,0!
C@\0",7.E %  9*,Ke1LbKQ2"nLb\(@D)P1(Lb\(@C)P1(@&,04F %  9C,bQ(19#1;#1@)
C@\0#,71E &  :),Ke1LbKQ2"nLb\(@D)Q1(Lb\(@C)Pb\(@D)G0*@&,05F &  :L,bQ(19#1;#1@)#b_(@D#1()
C@\0$,72E '  ;/,Ke1LbKQ2"nLb\(@C)Q1(Lb\(@C)Qb\(@D)@&,06F '  ;R,bQ(19#1;#1@)#b_(@C#1()
C@\0%,74E (  <2,e1La$N0$LbKQ2#BLb\(@F)Q1)La(N@F@&,02F (  <H,b_(@F#1))
C@\0&,75E )  =(,e1La$N0$LbKQ2#BLb\(@E)Q1)La(N@E@&,02F )  =>,b_(@E#1))
C@\0',7=E *  =o,a$P0&LbKQ2$$Lb\(@D)P1(Lb\(@C)P1(@&,09F *  >8,bQ(1A#1B#1D)
C@\0(,7;E +  ? ,a$P0&LbKQ2#jLb\(@D)Q1(Lb\(@C)Pb\(@D)G0*@&,0:F +  ?C,bQ(1@#1B#1D)#b_(@D#1()
C@\0),7<E ,  @(,a$P0&LbKQ2#jLb\(@C)Q1(Lb\(@C)Qb\(@D)@&,0;F ,  @K,bQ(1@#1B#1D)#b_(@C#1()
C@\0*,7BE -  @h,a$P0'LbKQ2$L@&,0<F -  A+,bO(1E)$
B

A a  gUU0 Ve,LKaF(@H)LKaF(@J)
@.openings 


@* +  E"
@ e;#e<,6,
@$e=(a#(@H)N0#)
@$e>((diXd\LKe=)M(djXd\Le=))
@$e?((diXd]LKe=)M(djXd]Le=))
@$e@(@<e4,6*e((e<#2!7)L(Ke>Man(e4)Q0R))
@$eA(@<e4,6*e((e<#2!7)Lb.(e4)R0\Lb.(e4)Qe;L(Kd[Xd\M(an(e4)Q0HLaeQ0`))L(b.(e4)N0\Man(e4)Q0H))
@$eB(@<e4,6*b.(e4)Q0fLcJ(e4#9*)Q0>)
@(,e;&0\#e<&0L
@(,@/d[Xd]@0e;&0R@2
@(,@/e?@0e<&0B@2
C@\0!,7C@&,0!F /  F",aj(1-)
C@\0",7 E 0  FI,e/Lb.(@D)P0RLb.(@C)P0R@&,0QF 0  G0,ak(1+#1.#15)#b2(@F#0>)#b3(@D#0H)#b3(@C#0H)
C@\0#,7!E 1  H1,e/Lb.(@D)P0RLb.(@C)P0RL(b.(@E)Ob.(@F)M(b.(@E)Nb.(@F)Lb.(@E)Q0H))@&,0RF 1  Hh,ak(1+#1.#15)#b2(@E#0>)#b3(@D#0H)#b3(@C#0H)
C@\0$,7"E 2  IC,e/Lb.(@D)Q0RLb.(@D)Ob.(@C)@&,0\F 2  If,ak(1+#1.#15)#b2(@D#0R)
C@\0%,7#E 3  JA,e/Lb.(@C)Q0RLb.(@C)Qb.(@D)@&,0\F 3  Jd,ak(1+#1.#15)#b2(@C#0R)
C@\0&,7$E 4  K3,e((2!`#2"-)Le+@&,1(F 4  LL,ak(1/#10#11)#b2(@F#04)#b2(@E#04)#b2(@D#04)#b2(@C#04)#b3(@F#0R)#b3(@E#0R)#b3(@D#0R)#b3(@C#0R)
C@\0',7%Z@`E 5  Lf,aeQ2"V@&,1)F 5  M),ai(16)
A 8  NNU0 VdSXdX
C@\0(,7&E 7  N#,e((0L#2!7)Lb.(@E)N0\Lb.(@D)P0HLb.(@C)P0H@&,0HF 7  NL,ak(0R#1(#1*)#b4(@E#0\#0\#0\)
B
A <  Q(U0 VdZXdXLKdSXdT
C@\0),7'E :  O7,eA(@D)Lb.(@C)P0H@&,0HF :  On,ak(0R#1(#1*)#b2(@D#e;)#b3(@D#0\)#b3(@C#0>)
C@\0*,7(E ;  P?,eA(@C)Lb.(@D)P0H@&,0HF ;  Q&,ak(0R#1(#1*)#b2(@C#e;)#b3(@C#0\)#b3(@D#0>)
B
A E  TTU0 VdSXdT
A @  R,U0 VdSXdTXdV
C@\03eC,7&Z@`G@^E ?  R$,e((2"V#2##