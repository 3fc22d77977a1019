// Trick, loser and control estimates from the active viewpoint's best block
// (tenths: 10 = one trick, one loser, one card). Trick kinds: 1 playing, 2
// quick, 3 solid suit, 4 as trumps. Record kinds as get_view_record.
#pragma once

int suit_tricks(int player, int kind, int suit);
int hand_tricks(int player, int kind, int strain);
int pair_suit_tricks(int player, int kind, int suit);
int pair_tricks(int player, int kind, int strain);
int hand_suit_losers(int player, int kind, int suit);
int hand_losers(int player, int kind, bool count);
int pair_suit_losers(int player, int kind, int suit);
int pair_losers(int player, int kind, int trump);
int has_suit_control(int player, int suit, int kind, int record_kind);
// Whether the player may cue-bid the suit after the previous cue suit (kind
// 1 first-round, 2 second-round control).
int may_cue_suit(int player, int trump, int suit, int previous, int kind);
int count_top_honours(int player, int suit, int rank, int record_kind);
int count_rank(int player, int rank, int record_kind);
int count_controls(int player, int record_kind);
int count_controls_short(int player, int trump, int record_kind);
int get_card_prob(int player, int suit, int rank);
int get_shape(int player, bool sorted);
int longest_suit(int player, int record_kind);
int second_longest_suit(int player, int record_kind);
int shortest_suit(int player, int record_kind);
int second_shortest_suit(int player, int record_kind);
