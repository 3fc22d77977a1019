// The queries on the stored check of a user's card or claim, and the view
// selection of the hand-evaluation window.
#pragma once

// 1 when the user should be warned about the card; best, diff (hundredths
// of a trick) and the card's meaning mark through the outputs.
int is_user_card_warn(int seat, int card, int* best, int* diff, int* mark);
// 1 when the claimed tricks agree with the analysis; the claim and the
// expected tricks in hundredths, -1 both without an analysis for the
// position. claimer: the claiming seat or 255. Outputs may be null.
int is_claim_ok(int seat, int claimed, int claimer, int* claim_out, int* expected_out);
void activate_player_view(int seat);
