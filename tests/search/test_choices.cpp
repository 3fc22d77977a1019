// Candidate cards of a following player, discards and the ruff choice.
#include <gtest/gtest.h>
#include <cstring>
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/search_control.h"
#include "search/request_view.h"
#include "tests/search/search_fixture.h"

TEST(Choices, FollowReasons) {
  struct { const char *n, *e, *s, *w; const char* lead[3]; int played; int seat; const char* reason; const char* card; int prefer; } cases[] = {
      // King and queen only: all same.
      {"A2.-.-.-", "KQ.-.-.-", "43.-.-.-", "65.-.-.-", {"S2"}, 1, EAST, "all same", "SQ", 0},
      // Second, third and fourth hand who cannot beat the winning card.
      {"A3.-.-.-", "J2.-.-.-", "54.-.-.-", "76.-.-.-", {"SA"}, 1, EAST, "cannot cover", "S2", 0},
      {"A3.-.-.-", "Q2.-.-.-", "J4.-.-.-", "76.-.-.-", {"SA", "SQ"}, 2, SOUTH, "cannot cover", "S4", 0},
      {"A3.-.-.-", "Q2.-.-.-", "J4.-.-.-", "K6.-.-.-", {"SA", "SQ", "SJ"}, 3, WEST, "cannot cover", "S6", 0},
      // A later player whose lowest card beats everything of this seat.
      {"32.-.-.-", "64.-.-.-", "AK.-.-.-", "75.-.-.-", {"S2"}, 1, EAST, "one must high", "S4", 0},
      // The top cards outnumber both opponents: cash (the lowest of the run).
      {"Q2.-.-.-", "AK3.-.-.-", "J9.-.-.-", "5.-.-.-", {"S2"}, 1, EAST, "can cash out", "SK", 0},
      // The partner's king next to the queen: the shorter hand plays high...
      {"A2.-.-.-", "Q3.-.-.-", "876.-.-.-", "KJ54.-.-.-", {"S2"}, 1, EAST, "pref short", "SQ", 0},
      // ...unless the run cannot outlast an opponent.
      {"A2.-.-.-", "Q3.-.-.-", "9876.-.-.-", "KJ54.-.-.-", {"S2"}, 1, EAST, "partner should", "S3", 0},
      // Second hand with the ace over the king of the next player.
      {"Q2.-.-.-", "A43.-.-.-", "KJ.-.-.-", "65.-.-.-", {"S2"}, 1, EAST, "take", "SA", 0},
      // Second hand with the ace-king-jack: the tenace holds the queen in
      // the leader's hand; over a queen still to come, or the queen led, he
      // takes.
      {"Q3.-.-.-", "AKJT.-.-.-", "982.-.-.-", "7654.-.-.-", {"S3"}, 1, EAST, "hold finess", "ST", 0},
      {"83.-.-.-", "AKJ4.-.-.-", "Q92.-.-.-", "T765.-.-.-", {"S3"}, 1, EAST, "take", "SK", 0},
      {"Q3.-.-.-", "AKJT.-.-.-", "982.-.-.-", "7654.-.-.-", {"SQ"}, 1, EAST, "take", "SK", 0},
      // The king under the ace still to come waits over a low card; over the
      // queen led, or with the queen under it, it forces the ace.
      {"Q5.-.-.-", "K84.-.-.-", "A73.-.-.-", "T96.-.-.-", {"S5"}, 1, EAST, "wait with #2", "S4", 0},
      {"Q3.-.-.-", "K875.-.-.-", "A942.-.-.-", "JT6.-.-.-", {"SQ"}, 1, EAST, "force lho first", "SK", 0},
      {"T2.-.-.-", "KQJ4.-.-.-", "A73.-.-.-", "965.-.-.-", {"ST"}, 1, EAST, "force lho first", "SJ", 0},
      // Third hand over the player still to come.
      {"2.-.-.-", "5.-.-.-", "AQ3.-.-.-", "KJ.-.-.-", {"S2", "S5"}, 2, SOUTH, "third high", "SA", 0},
      // Fourth hand with the two top cards between the hands: the flag names West.
      {"5.-.-.-", "K3.-.-.-", "4.-.-.-", "AT.-.-.-", {"S5", "S3", "S4"}, 3, WEST, "prefer win l", "SA", 4},
      {"5.-.-.-", "K3.-.-.-", "4.-.-.-", "AT.-.-.-", {"S5", "S3", "S4"}, 3, WEST, "default", "ST", 2},
      // Otherwise a fourth hand wins as cheaply as he can; over his partner's
      // winner nobody can beat, he plays high.
      {"8.-.-.-", "K3.-.-.-", "4.-.-.-", "A2.-.-.-", {"S8", "S3", "S4"}, 3, WEST, "default", "SA", 0},
      {"8.-.-.-", "K3.-.-.-", "4.-.-.-", "Q2.-.-.-", {"S8", "S3", "S4"}, 3, WEST, "default", "SQ", 0},
      {"8.-.-.-", "K3.-.-.-", "4.-.-.-", "72.-.-.-", {"S8", "S3", "S4"}, 3, WEST, "cannot cover", "S2", 0},
      {"8.-.-.-", "K9.-.-.-", "4.-.-.-", "A2.-.-.-", {"S8", "S9", "S4"}, 3, WEST, "all high", "SA", 0},
      // Over the partner's winner while an opponent keeps a card above the
      // lowest: the lowest, so that the high card still takes a trick later.
      {"85.-.-.-", "K9.-.-.-", "43.-.-.-", "A2.-.-.-", {"S8", "S9", "S4"}, 3, WEST, "default", "S2", 0},
      {"84.-.-.-", "K9.-.-.-", "Q3.-.-.-", "AT.-.-.-", {"S8", "S9", "S3"}, 3, WEST, "default", "ST", 0},
  };
  for (auto& c : cases) {
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    setup_follow_choices(NOTRUMP, SOUTH, 1, c.prefer);
    push_with_trick(l, NORTH, c.lead, c.played);
    byte cards[16];
    int n = choose(c.seat, SPADES, 1, cards);
    EXPECT_EQ(n, 1) << c.reason;
    EXPECT_STREQ(last_choice_reason(), c.reason);
    EXPECT_STREQ(card_text(cards[0]), c.card) << c.reason;
    pop_deal();
  }
}

// Follow cards that once cost a trick: the one card chosen far from the end
// is one of the solver's best in the position.
TEST(Choices, FollowCardsTheSolverKeeps) {
  struct {
    const char *n, *e, *s, *w;
    int trump, leader;
    const char* trick[3];
    int played;
    const char* why;
    int transfer = 1;
  } cases[] = {
      // West wins North's nine with the ten: the queen would leave South's
      // jack above West's ten.
      {"975.-.-.-", "K32.-.-.-", "J64.-.-.-", "QT8.-.-.-", NOTRUMP, NORTH, {"S9", "S2", "S4"}, 3,
       "win with the cheaper card"},
      // East keeps the jack under the partner's queen: North, who has
      // played, still holds the ten and nine.
      {"T93.-.J6.-", "J2.9.K7.-", "-.75.T3.3", "Q5.T.5.9", NOTRUMP, WEST, {"SQ", "S3"}, 2,
       "not all high past the second hand"},
      // West's nine, not the six, over South's seven.
      {"432.-.3.K8", "5.K5.J.T5", "K7.J97.-.7", "-.Q.T52.96", CLUBS, EAST, {"C5", "C7"}, 2, "win from a doubleton"},
      // The partner's eight wins so far but East's nine beats it: South's
      // queen forces the nine out.
      {"83.Q6.8.-", "6.-.7.KQ8", "-.9.QJ6.7", "Q.-.AT52.-", SPADES, NORTH, {"D8", "D7"}, 2,
       "partner's card not yet good"},
      // North's queen over West's three: East's jack sits behind North.
      {"53.Q9.-.6", "J.J.2.85", "2.85.JT.-", "KT8.T3.-.-", NOTRUMP, WEST, {"H3"}, 1, "no tenace behind the second card"},
      // South's jack-ten over the six led: one of the two, not the four.
      {"6.8.7653.-", "75.6.-.KJ3", "2.JT4.-.T6", "-.AK93.4.5", HEARTS, EAST, {"H6"}, 1, "the second of equal tops"},
      // The king led runs into East's ace.
      {"K92.3.53.964", "A5.Q92.AT4.7", "4.JT64.62.32", "8.5.KJ987.A5", HEARTS, NORTH, {"SK"}, 1,
       "take the second card led"},
      // West keeps the queen under the partner's ace, also where the side
      // must keep the lead: the ace played is no row East keeps.
      {"J85.-.-.-", "A63.-.-.-", "T72.-.-.-", "Q4.2.-.-", NOTRUMP, NORTH, {"S5", "SA", "S2"}, 3,
       "no winner thrown under the partner's ace", 2},
      // Nor under the opponents' ace: South keeps the king and queen.
      {"543.-.-.-", "76.2.-.-", "KQ2.-.-.-", "AJT.-.-.-", NOTRUMP, WEST, {"SA", "S5", "S6"}, 3,
       "no winner thrown under the opponents' ace", 2},
  };
  for (auto& c : cases) {
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    int suit = card_suit(card_from_text(c.trick[0]));
    setup_follow_choices(c.trump, previous_seat(c.leader), c.transfer, 0);
    push_with_trick(l, c.leader, c.trick, c.played);
    byte cards[16];
    ASSERT_EQ(choose((c.leader + c.played) & 3, suit, 1, cards), 1) << c.why;
    pop_deal();
    int played[3];
    for (int i = 0; i < c.played; i++) {
      played[i] = card_from_text(c.trick[i]);
      l.holder[played[i]] = 255;
    }
    dd_scores dd = solve_position(l, c.trump, c.leader, played, c.played);
    EXPECT_EQ(dd.score[cards[0]], dd.best) << c.why << ": " << card_text(cards[0]);
  }
}

TEST(Choices, BothWaysInTheFirstTrick) {
  // North led the five; East's king lies next to West's queen. With the run
  // longer than West's holding East tries both ways, else the partner plays.
  struct { const char* w; const char* s; int count; const char* reason; } cases[] = {
      {"QJ.-.-.-", "876.-.-.-", 2, "normal"},
      {"Q32.-.-.-", "J76.-.-.-", 1, "partner should"},
  };
  for (auto& c : cases) {
    card_layout l = layout_from_text("A5.-.-.-", "K4.-.-.-", c.s, c.w);
    setup_search(NOTRUMP, SOUTH);
    set_nr_choices_values(3, 3, 0);
    clear_branch_mark();
    first_trick().real_played = 1;
    memset(scen_state().no_entry, 0, 4);
    scen_state().transfer[0] = scen_state().transfer[1] = 1;
    const char* lead[] = {"S5"};
    push_with_trick(l, NORTH, lead, 1);
    byte cards[16];
    int n = choose(EAST, SPADES, 5, cards);
    EXPECT_EQ(n, c.count) << c.w;
    EXPECT_STREQ(last_choice_reason(), c.reason);
    EXPECT_EQ(search_state().branch_mark, c.count > 1 ? 1 : 0);
    pop_deal();
  }
}

TEST(Choices, VoidPlayerWithOneChoiceGetsOneCard) {
  card_layout l = layout_from_text("A2.-.-.-", "-.K32.-.-", "43.-.-.-", "65.-.-.-");
  l.holder[card_from_text("H2")] = 255;
  l.holder[card_from_text("D2")] = 1;
  setup_search(NOTRUMP, SOUTH);
  set_trick_rm_alpha(3, 0);
  set_first_choices(2);
  set_nr_choices(13, 0);
  const char* lead[] = {"S2"};
  card_layout rest = l;
  push_with_trick(rest, NORTH, lead, 0);
  byte cards[16];
  scen_state().kind = 5;
  search_state().other_limit = 1;
  int n = choose(EAST, SPADES, 5, cards);
  EXPECT_EQ(n, 1);
  pop_deal();
}

TEST(Choices, RuffDecisions) {
  // Hearts trumps; spades led by North. East is void in spades.
  struct { const char *n, *e, *s, *w; const char* lead[2]; int played; int seat; int ruffs; } cases[] = {
      // Partner (West) still to play holds the top spade: East leaves it to him.
      {"K2.-.-.-", "-.32.4.-", "54.-.-.-", "A6.-.-.-", {"S2"}, 1, EAST, 0},
      // Nobody of East's side can win: East ruffs with a small trump.
      {"A2.-.-.-", "-.32.4.-", "54.-.-.-", "76.-.-.-", {"SA"}, 1, EAST, 1},
  };
  for (auto& c : cases) {
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    setup_search(HEARTS, SOUTH);
    card_layout rest = l;
    for (int i = 0; i < c.played; i++) rest.holder[card_from_text(c.lead[i])] = 255;
    push_with_trick(rest, NORTH, c.lead, c.played);
    scen_state().suit = SPADES;
    scen_state().trump = HEARTS;
    scen_state().kind = 1;
    byte card, tag;
    int value;
    EXPECT_EQ(find_ruff_choice(c.seat, 0, 0, &card, &tag, &value), c.ruffs) << c.n;
    if (c.ruffs) {
      EXPECT_EQ(card_suit(card), HEARTS);
      EXPECT_EQ(card_rank(card), 0);   // the lowest trump
    }
    pop_deal();
  }
}

TEST(Choices, RuffAlreadyDoneAndRuffValues) {
  // Hearts trumps. A complete trick is not decided again: East's ruff stands.
  card_layout l = layout_from_text("2.-.-.9", "-.3.-.8", "4.-.-.7", "5.-.-.6");
  setup_search(HEARTS, SOUTH);
  const char* trick[] = {"S2", "H3", "S4", "S5"};
  push_with_trick(l, NORTH, trick, 4);
  scen_state().suit = SPADES;
  scen_state().trump = HEARTS;
  scen_state().kind = 1;
  byte card, tag;
  int value;
  EXPECT_EQ(find_ruff_choice(EAST, 0, 0, &card, &tag, &value), 1);
  EXPECT_EQ(card, card_from_text("H3"));
  pop_deal();
  // A small trump that only ruffs costs nothing: it comes before any discard.
  card_layout m = layout_from_text("AK.2.-.-", "-.3.KQ.-", "QJ.AKQ.-.-", "T9.4.-.-");
  setup_search(HEARTS, SOUTH);
  const char* lead[] = {"SA"};
  push_with_trick(m, NORTH, lead, 1);
  scen_state().suit = SPADES;
  scen_state().trump = HEARTS;
  scen_state().kind = 1;
  EXPECT_EQ(find_ruff_choice(EAST, 0, 0, &card, &tag, &value), 1);
  EXPECT_EQ(card, card_from_text("H3"));
  byte cards[8];
  int values[8];
  int n = find_best_discard(EAST, 3, cards, values);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(cards[0], card_from_text("H3"));
  EXPECT_LE(values[0], values[1]);
  pop_deal();
}

TEST(Choices, LeadReasons) {
  struct { const char *n, *e, *s, *w; int kind; const char* reason; const char* card; int seat; int tag; } cases[] = {
      // The ace with a void partner.
      {"A32.-.-.-", "654.-.-.-", "-.2.-.-", "987.-.-.-", 1, "default", "SA", NORTH, 1},
      // All equal cards: the highest.
      {"KQJ.-.-.-", "A32.-.-.-", "-.2.-.-", "654.-.-.-", 1, "all same", "SK", NORTH, 1},
      // Both hands solid: the shorter hand's highest first.
      {"AK.-.-.-", "QJ.-.-.-", "32.-.-.-", "T9.-.-.-", 1, "all same", "S3", SOUTH, 2},
      // A solid high hand over the partner: its highest first, the partner's lowest second.
      {"A.-.-.-", "K32.-.-.-", "QJ654.-.-.-", "T987.-.-.-", 1, "higher must", "SA", NORTH, 2},
      {"A.-.-.-", "K32.-.-.-", "QJ654.-.-.-", "T987.-.-.-", 2, "higher must", "S4", SOUTH, 2},
      // East's singleton king falls under the ace: lead towards it.
      {"AQ32.-.-.-", "K.-.-.-", "J54.-.-.-", "T9876.-.-.-", 1, "fell high card", "S4", SOUTH, 2},
      // From the lower hand towards the king: kinds 1 and 3 take the first lead,
      // the others the second with the tag raised.
      {"KQJ2.-.-.-", "A98.-.-.-", "43.-.-.-", "T765.-.-.-", 1, "from lower", "S3", SOUTH, 3},
      {"KQJ2.-.-.-", "A98.-.-.-", "43.-.-.-", "T765.-.-.-", 2, "from lower", "SK", NORTH, 4},
      {"KQJ2.-.-.-", "A98.-.-.-", "43.-.-.-", "T765.-.-.-", 4, "from lower", "SK", NORTH, 4},
      {"KQJ2.-.-.-", "A98.-.-.-", "43.-.-.-", "T765.-.-.-", 3, "from lower", "S3", SOUTH, 3},
      // The long hand outnumbers everybody: the short hand's lead unblocks...
      {"K5432.-.-.-", "AJ7.-.-.-", "Q6.-.-.-", "T98.-.-.-", 2, "to shorter /trans", "SQ", SOUTH, 2},
      {"A5432.-.-.-", "KJ7.-.-.-", "Q6.-.-.-", "T98.-.-.-", 1, "from lower /trans", "SQ", SOUTH, 5},
      // ...but never when an opponent is as long.
      {"K543.-.-.-", "AJT7.-.-.-", "Q6.-.-.-", "982.-.-.-", 2, "to shorter", "S6", SOUTH, 2},
      {"A543.-.-.-", "KJT7.-.-.-", "Q6.-.-.-", "982.-.-.-", 1, "from lower", "S6", SOUTH, 5},
  };
  for (auto& c : cases) {
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    setup_search(NOTRUMP, SOUTH);
    push_deal(deal_from_layout(l));
    scen_state().suit = SPADES;
    scen_state().trump = NOTRUMP;
    scen_state().kind = c.kind;
    scen_state().lead_side = 0;
    scen_state().request_seat = 255;
    memset(scen_state().no_entry, 0, 4);
    scen_state().transfer[0] = scen_state().transfer[1] = 1;
    scen_state().prefer_win[0] = scen_state().prefer_win[1] = 0;
    byte card[13], tag[13];
    EXPECT_EQ(find_lead_choices(card, tag), 1);
    EXPECT_STREQ(last_lead_reason(), c.reason);
    EXPECT_STREQ(card_text(card[0]), c.card) << c.reason << " kind " << c.kind;
    EXPECT_EQ(scen_state().lead_seat, c.seat) << c.reason;
    EXPECT_EQ(tag[0], c.tag) << c.reason << " kind " << c.kind;
    pop_deal();
  }
}

#include "search/pq/scenarios.h"

TEST(Scenarios, ListsBranchWhereThePlayersHaveChoices) {
  // North has led the spade two; East holds three separate cards, South one,
  // West two: with every card searched there are 3 x 1 x 2 scenarios.
  struct { const char *e, *s, *w; int limit; int count; } cases[] = {
      {"KT6.-.-.-", "9.-.-.-", "Q7.-.-.-", 13, 6},
      {"KT6.-.-.-", "9.-.-.-", "Q7.-.-.-", 1, 1},
  };
  for (auto& c : cases) {
    card_layout l = layout_from_text("A.-.-.-", c.e, c.s, c.w);
    l.holder[card_from_text("SA")] = 255;
    setup_search(NOTRUMP, SOUTH);
    set_trick_rm_alpha(3, 0);
    const char* lead[] = {"S2"};
    push_with_trick(l, NORTH, lead, 1);
    search_state().follow_limit = search_state().other_limit = c.limit;
    build_first_scenarios(&suit_scenarios(SPADES), &suit_branches(SPADES), SPADES, NOTRUMP, 1);
    const scenario_record& rec = suit_scenarios(SPADES);
    EXPECT_EQ(rec.count, c.count);
    int n = 0;
    const branch_desc* d = suit_branches(SPADES).first;
    const scen_trick* prev = nullptr;
    for (const scen_trick* t = rec.first; t; prev = t, t = t->next, d = d->next, n++) {
      EXPECT_EQ(t->count, 4);
      EXPECT_EQ(t->card[NORTH], card_from_text("S2"));
      EXPECT_NE(t->row_after, 0);
      if (n > 0) {
        EXPECT_EQ(d->departure, t->card[EAST] == prev->card[EAST] ? 3 : 1) << n;
      }
    }
    EXPECT_EQ(n, c.count);
    free_scenarios(&suit_scenarios(SPADES), &suit_branches(SPADES));
    EXPECT_EQ(suit_scenarios(SPADES).first, nullptr);
    pop_deal();
  }
}

TEST(Scenarios, LeadScenariosBranchAtOnePositionAtMost) {
  // North-South lead spades towards the king: kinds 1 and 2 give one trick,
  // kind 3 lets one follower try two cards and no later one.
  struct { int kind; int count_min, count_max; int leader; } cases[] = {
      {1, 1, 1, SOUTH}, {2, 1, 1, NORTH}, {3, 1, 2, SOUTH}, {4, 1, 2, NORTH}};
  for (auto& c : cases) {
    card_layout l = layout_from_text("KQJ2.-.-.-", "A98.-.-.-", "43.-.-.-", "T765.-.-.-");
    setup_search(NOTRUMP, SOUTH);
    push_deal(deal_from_layout(l));
    memset(scen_state().no_entry, 0, 4);
    scen_state().transfer[0] = scen_state().transfer[1] = 1;
    scen_state().request_seat = 255;
    build_scenarios(&suit_scenarios(SPADES), &suit_branches(SPADES), peek_psuit(SPADES), 0, c.kind);
    const scenario_record& rec = suit_scenarios(SPADES);
    EXPECT_GE(rec.count, c.count_min) << c.kind;
    EXPECT_LE(rec.count, c.count_max) << c.kind;
    int n = 0;
    const branch_desc* d = suit_branches(SPADES).first;
    for (const scen_trick* t = rec.first; t; t = t->next, d = d->next, n++) {
      EXPECT_EQ(t->count, 4);
      EXPECT_EQ(t->leader, c.leader) << c.kind;
      EXPECT_NE(t->row_after, 0);
      int positions = 0;
      for (int k = 0; k < 4; k++) positions += (d->level_mask >> k) & 1;
      EXPECT_LE(positions, 1);
    }
    EXPECT_EQ(n, rec.count);
    EXPECT_EQ(rec.kind, c.kind);
    free_scenarios(&suit_scenarios(SPADES), &suit_branches(SPADES));
    EXPECT_FALSE(is_search_abandoned());
    pop_deal();
  }
}

TEST(Choices, OneLeadForTheDeclarerWhoMustReachHisPartner) {
  // Hearts trumps; South is void in spades but holds trumps. North, the
  // declarer, leads low when the side needs the lead in South's hand.
  card_layout l = layout_from_text("KJ3.-.-.-", "AQ2.-.-.-", "-.AK.-.-", "T98.-.-.-");
  for (int transfer = 1; transfer <= 2; transfer++) {
    setup_search(HEARTS, NORTH);
    get_trick_view()->declarer = NORTH;
    push_deal(deal_from_layout(l));
    scen_state().suit = SPADES;
    scen_state().trump = HEARTS;
    scen_state().kind = 1;
    scen_state().transfer[0] = (byte)transfer;
    byte card, tag;
    find_one_lead(&card, &tag, NORTH);
    EXPECT_STREQ(last_lead_reason(), transfer == 2 ? "need trans to partner" : "hope");
    EXPECT_EQ(card, card_from_text("S3"));
    EXPECT_EQ(tag, 1);
    pop_deal();
  }
}

TEST(Choices, TransferCheckAndBestDiscard) {
  card_layout l = layout_from_text("K2.-.5.-", "987.-.-.-", "AQJ3.-.-.-", "T654.-.-.-");
  setup_search(NOTRUMP, SOUTH);
  push_deal(deal_from_layout(l));
  scen_state().suit = SPADES;
  scen_state().trump = NOTRUMP;
  memset(scen_state().no_entry, 0, 4);
  const suit_state* s = get_psuit_suit_state(peek_psuit(SPADES));
  int row = s->hold[NORTH].bottom;
  EXPECT_EQ(check_for_lead(NORTH, &row, nullptr), 1);
  EXPECT_EQ(row, s->hold[NORTH].top);
  // A void player: one candidate per other suit, cheapest first.
  scen_state().suit = HEARTS;
  byte cards[8];
  int values[8];
  int n = find_best_discard(NORTH, 1, cards, values);
  EXPECT_EQ(n, 1);
  n = find_best_discard(NORTH, 3, cards, values);
  EXPECT_EQ(n, 2);
  EXPECT_LE(values[0], values[1]);
  pop_deal();
}

// Second and third hands that the earlier situations leave open: the named
// rules of the two lists, and the lowest card of a covering sequence.
TEST(Choices, SecondAndThirdHandLists) {
  struct { const char *n, *e, *s, *w; const char* lead[2]; int played; int seat; int transfer;
           const char* reason; const char* extra; const char* card; } cases[] = {
      // The partner's king lies right under the ace behind: it forces the ace.
      {"Q2.-.-.-", "J3.-.-.-", "A4.-.-.-", "K5.-.-.-", {"S2"}, 1, EAST, 1, "pa forces", "", "S3"},
      // My king right under a doubleton ace: it may drop.
      {"Q2.-.-.-", "K3.-.-.-", "A4.-.-.-", "J5.-.-.-", {"S2"}, 1, EAST, 1, "hope2less", "", "S3"},
      {"KT2.-.-.-", "963.-.-.-", "AQ4.-.-.-", "J85.-.-.-", {"S2"}, 1, EAST, 1, "weak3", "", "S3"},
      {"Q2.-.-.-", "K3.-.-.-", "A54.-.-.-", "J6.-.-.-", {"S2"}, 1, EAST, 1, "wait with #2", "", "S3"},
      // Third hand: the ace cashed when the side must keep the lead...
      {"Q32.-.-.-", "K5.-.-.-", "AJ4.-.-.-", "T9876.-.-.-", {"S2", "S5"}, 2, SOUTH, 2, "third can cash", "", "SA"},
      // ...the partner's jack enough when the fourth hand has one card above it.
      {"J2.-.-.-", "Q3.-.-.-", "K4.-.-.-", "A65.-.-.-", {"SJ", "S3"}, 2, SOUTH, 1, "pa card good enough", "", "S4"},
      // Covering sequences: through the partner's cards, and from the top.
      {"A2.-.-.-", "QT3.-.-.-", "987.-.-.-", "KJ54.-.-.-", {"S2"}, 1, EAST, 1, "pref short", "/cover (1) in seq", "ST"},
      {"J2.-.-.-", "AK3.-.-.-", "Q4.-.-.-", "5.-.-.-", {"S2"}, 1, EAST, 1, "can cash out", "/cover (0) in seq", "SK"},
      {"A2.-.-.-", "QJ3.-.-.-", "876.-.-.-", "KT54.-.-.-", {"S2"}, 1, EAST, 1, "pref short", "/cover in seq", "SJ"},
  };
  for (auto& c : cases) {
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    setup_follow_choices(NOTRUMP, SOUTH, c.transfer, 0);
    push_with_trick(l, NORTH, c.lead, c.played);
    byte cards[16];
    int n = choose(c.seat, SPADES, 1, cards);
    EXPECT_EQ(n, 1) << c.reason;
    EXPECT_STREQ(last_choice_reason(), c.reason);
    EXPECT_STREQ(last_choice_extra(), c.extra) << c.reason;
    EXPECT_STREQ(card_text(cards[0]), c.card) << c.reason;
    pop_deal();
  }
}

// The followers of the first trick read the suit's request filled per deal:
// who must keep the lead, which hand should win, which hands have no entry.
TEST(Scenarios, FirstTrickFollowersReadTheSuitsRequest) {
  card_layout l = layout_from_text("A2.-.-.-", "KT6.-.-.-", "9.-.-.-", "Q7.-.-.-");
  setup_search(NOTRUMP, SOUTH);
  set_trick_rm_alpha(3, 0);
  const char* lead[] = {"S2"};
  push_with_trick(l, NORTH, lead, 1);
  const byte request[10] = {0, NORTH, 2, 1, 8 | 4, 16 | 2, 0, 1, 0, 1};
  memcpy(suit_scenarios(SPADES).flags, request, 10);
  build_first_scenarios(&suit_scenarios(SPADES), &suit_branches(SPADES), SPADES, NOTRUMP, 0);
  EXPECT_EQ(scen_state().request_seat, NORTH);
  EXPECT_EQ(scen_state().transfer[0], 2);
  EXPECT_EQ(scen_state().transfer[1], 1);
  EXPECT_EQ(scen_state().prefer_win[0], 4);
  EXPECT_EQ(scen_state().prefer_win[1], 2);
  const byte no_entry[4] = {0, 1, 0, 1};
  EXPECT_EQ(memcmp(scen_state().no_entry, no_entry, 4), 0);
  free_scenarios(&suit_scenarios(SPADES), &suit_branches(SPADES));
  memset(suit_scenarios(SPADES).flags, 0, 10);
  pop_deal();
}
