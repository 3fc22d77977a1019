// The hand-over of the bidding knowledge to the play assumptions at the
// first card, as the play's hooks and views call it: one record, filled with
// the real hand-over (bidding_handover.h); the play's tests put a noting
// stand-in in it and reset_knowledge_handover() takes it out.
#pragma once

struct knowledge_handover {
  void (*fill_bidding_shown)(int viewer);
  void (*adv_fill_base)(int viewer);
};

knowledge_handover& get_knowledge_handover();
void reset_knowledge_handover();
