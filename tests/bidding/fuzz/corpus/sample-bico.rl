



dF#dGUdH#dIV#
dJUdK#dL#dMUdN#dO#dP#dQVV#
dR#
dSUdTUdU#dV#dWV#dX#dYV#
dZUdX#dYV#
d[Ud\#d]V#
d^Ud_#d`#da#dbV#
dcUdd#deV#
dfUd\V#
dg#
dh#
diUd\#d]V#
djUd\#d]V#
dkUdlUd\#dmV#dnUdX#doVV#
e Ue!#e"V#
e##
e$#
e%