// The lead simulation of the call choice; a program linked without the call
// choice has none, and the lead is taken without simulation.
#include "play/opening_lead.h"

__attribute__((weak)) int do_simul_first_lead(int, int, lead_candidate[13], int) { return 0; }
