/*
 * Keeps one replaceable record of two function pointers, set from a constant copy that the reset
 * restores.
 */
#include "play/knowledge_handover.h"

#include "play/bidding_handover.h"

namespace {
constexpr knowledge_handover real_handover = {fill_bidding_shown, adv_fill_base};
knowledge_handover handover = real_handover;
}  // namespace

knowledge_handover& get_knowledge_handover() { return handover; }
void reset_knowledge_handover() { handover = real_handover; }
