// Remark lists of the current deal.
#pragma once

void clear_remark_list();
