// What the bidding knowledge gives beyond the auction's own records: the
// suits a bidder suggested and the agreed trump for the rules, and the card
// conclusions of a shown or denied control. The hand-over to the play
// assumptions is declared in play/bidding_knowledge.h.
#pragma once
#include "bidding/know_types.h"

// Stores the bidder's suggested suits and an agreed trump suit (from the
// viewpoint's mirror block) into the rules' predefined variables.
void bind_suggestions(int bidder, int viewpoint);
// A control of suit s (20 first round, 10 or 15 second round, 0 none) shown
// by the player X: the conclusions for X's cards, seen by the viewpoint V
// with the player's partner P.
void apply_control_shown(int suit, suit_know* player, const suit_know* partner, const suit_know* viewpoint,
                         int control);
// Keeps a snapshot of the table (from the source block) as the penalty scene
// of player a with the penalty suit, in block; nothing while a bid
// simulation runs or when the scene store is full.
void record_penalty_scene(int player, int suit, player_know* block, const player_know* source);
