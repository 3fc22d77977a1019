// Stand-in for the call choice's lead simulation until it is linked: no
// deal is simulated, so the first choice of the opening lead stands.
#include "play/opening_lead.h"

__attribute__((weak)) int do_simul_first_lead(int, int, lead_candidate*, int) { return 0; }
