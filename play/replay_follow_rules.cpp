// Cards that follow suit or discard in the replay of a generated deal, and a
// defender's card played before dummy's singleton honour: each rule names a
// card that a player holding the generated hand would not have chosen.
#include <cstring>

#include "core/auction.h"
#include "core/letters.h"
#include "play/plausibility_replay.h"
#include "play/views.h"

namespace {

// One following card with what the rules read around it.
struct follow {
  replay* rp;
  const replay_card& c;
  int suit, rank, led;
  int partner, fourth;
  bool wins;  // the card wins the trick so far

  // Every rank between the two is out of play or, for the declaring side,
  // in the player's or his partner's hand: declarer picks among the side's
  // touching cards freely (he tells no partner anything), so the ace from
  // ace-queen under dummy's king is the queen.
  bool equal(int low, int high) const {
    for (int x = low + 1; x < high; x++)
      if (in_any_hand(rp, suit, x) && !(declaring() && (holds(rp, c.seat, suit, x) || holds(rp, partner, suit, x))))
        return false;
    return true;
  }
  // Every rank between the two is out of play or in the player's own hand:
  // a defender's lower card of such a run does the same work as the higher
  // one (and is the one he plays third).
  bool touching(int low, int high) const {
    for (int x = low + 1; x < high; x++)
      if (in_any_hand(rp, suit, x) && !holds(rp, c.seat, suit, x)) return false;
    return true;
  }
  bool beats_winning(int r) const { return card_beats(c.winning, card_code(r, suit)) != 0; }
  // The player's lowest card below the played one that also wins the trick
  // so far and is not equal to it, or -1.
  int lowest_winner_below() const {
    for (int x = 0; x < rank; x++)
      if (holds(rp, c.seat, suit, x) && beats_winning(x) && !equal(x, rank)) return x;
    return -1;
  }
  bool holds_loser_below() const {
    for (int x = 0; x < rank; x++)
      if (holds(rp, c.seat, suit, x) && !beats_winning(x)) return true;
    return false;
  }
  int top_rank(int seat) const {
    for (int r = RANK_ACE; r >= 0; r--)
      if (holds(rp, seat, suit, r)) return r;
    return -1;
  }
  // The fourth hand (still to play) holds a card of the suit above r.
  bool fourth_beats(int r) const { return top_rank(fourth) > r; }
  // The player sees that the fourth hand cannot beat rank r: it is dummy,
  // every higher card still out is his own or dummy's, or it showed out of
  // the suit in an earlier trick.
  bool fourth_seen_below(int r) const {
    if (fourth_beats(r)) return false;
    if (fourth == rp->dummy) return true;
    bool higher_seen = true;
    for (int x = r + 1; x <= RANK_ACE && higher_seen; x++)
      higher_seen = !in_any_hand(rp, suit, x) || holds(rp, c.seat, suit, x) || holds(rp, rp->dummy, suit, x);
    if (higher_seen) return true;
    for (int t = 0; t < c.trick; t++) {
      const TrickRecord* before = suit_led_at(t);
      if (before && is_card_code(before->card[fourth]) && card_suit(before->card[fourth]) != suit) return true;
    }
    return false;
  }
  // Trick t's record when that trick was led in the suit, else null.
  const TrickRecord* suit_led_at(int t) const {
    const TrickRecord* before = get_trick_record(t);
    int led_card = before ? before->card[before->leader] : NONE;
    return is_card_code(led_card) && card_suit(led_card) == suit ? before : nullptr;
  }
  bool declaring() const { return side_of(c.seat) == side_of(rp->declarer); }
  // The player led the suit himself in an earlier trick.
  bool led_before() const {
    for (int t = 0; t < c.trick; t++) {
      const TrickRecord* before = suit_led_at(t);
      if (before && before->leader == c.seat) return true;
    }
    return false;
  }
  // The player showed a card of the suit on a trick led in another suit.
  bool discarded_before() const {
    for (int t = 0; t < c.trick; t++) {
      const TrickRecord* before = get_trick_record(t);
      int led_card = before ? before->card[before->leader] : NONE;
      if (is_card_code(led_card) && card_suit(led_card) != suit && is_card_code(before->card[c.seat]) &&
          card_suit(before->card[c.seat]) == suit)
        return true;
    }
    return false;
  }
  // The card played takes the trick for sure and the top card kept is the
  // highest left: every card still out between them is dummy's, and dummy
  // has played to the trick. The top card wins the next round as well, and
  // no card of the partner's can overtake the low one the player would lead
  // back after the top card: the order blocks nothing.
  bool both_sure_winners(int top) const {
    if (!wins || fourth == rp->dummy) return false;
    for (int x = top + 1; x <= RANK_ACE; x++)
      if (in_any_hand(rp, suit, x)) return false;
    for (int x = rank + 1; x < top; x++)
      if (in_any_hand(rp, suit, x) && !holds(rp, rp->dummy, suit, x)) return false;
    return true;
  }
  // The fourth hand has no card of the suit and a trump: it can ruff any
  // card of the third hand.
  bool fourth_ruffs() const {
    int trumps = get_contract_strain();
    return trumps < NOTRUMP && trumps != suit && rp->hands.suits[fourth][suit].length == 0 &&
           rp->hands.suits[fourth][trumps].length > 0;
  }
};

// The rules for a card of the third hand after the partner's lead, one
// defender's duty to play high. A played card "may lose" when it does not
// win so far or the fourth hand can still beat it.
const char* third_hand_reason(const follow& f) {
  const replay* rp = f.rp;
  if (f.c.k != 2 || f.declaring() || f.c.trick_record->leader != f.partner) return nullptr;
  bool may_lose = !f.wins || f.fourth_beats(f.rank);
  int lead_rank = card_rank(f.led);
  bool partner_winning = f.c.winning == f.led;
  // The partner's card already takes the trick where it is an honour or the
  // fourth hand is seen not to beat it: the player need not overtake it.
  bool partner_holds = partner_winning && (lead_rank >= RANK_TEN || f.fourth_seen_below(lead_rank));
  // The king over the second hand's ace (it stayed there) wins the trick
  // unless the fourth hand ruffs; where the partner's card holds it, the low
  // card keeps the king for later (over the queen led through dummy's ace
  // the king costs a trick).
  if (f.rank < RANK_KING && holds(rp, f.c.seat, f.suit, RANK_KING) && may_lose && !partner_holds &&
      holds(rp, previous_seat(f.c.seat), f.suit, RANK_ACE) && f.beats_winning(RANK_KING) && !f.fourth_ruffs())
    return "3rd not played king behind ace";
  // With the ace behind him in declarer's hand, the king (or the lowest of
  // his run down from it) still drives it out when the partner led low from
  // a suit to set up. Where the partner led his top card (the eight of
  // eight-seven-four-two), there is nothing of his to set up and the king
  // only falls to the ace: the low card is as good, and our own defenders
  // play it.
  if (f.rank < RANK_KING && holds(rp, f.c.seat, f.suit, RANK_KING) && f.fourth == rp->declarer &&
      holds(rp, f.fourth, f.suit, RANK_ACE) && lead_rank < RANK_TEN && f.c.winning == f.led &&
      f.top_rank(f.partner) > lead_rank && !f.touching(f.rank, RANK_KING))
    return "3rd not played king before ace";
  // A high doubleton in notrump unblocks the partner's long suit; the lower
  // of two touching cards (the queen of king-queen) is that high card. A
  // suit the player led himself before is his own, not the partner's: the
  // partner's low card returns it, and the top card kept is his winner (the
  // jack of jack-four after his queen, dummy's king fourth). Nor is it a
  // doubleton he kept for the partner where he discarded from the suit
  // before (ace-four left of ace-five-four): the rule is open there, and the
  // low card, as good as the ace by the solver, keeps the layout. Nor where
  // both cards are seen to be winners (the queen of ace-queen after dummy
  // played to the trick from king-nine-four): the queen takes the trick and
  // keeps the ace over dummy's king, a trick more than the ace first.
  const hand_suit& h = rp->hands.suits[f.c.seat][f.suit];
  int top = f.top_rank(f.c.seat);
  if (h.length == 2 && top > f.rank && top >= RANK_JACK && top > lead_rank && lead_rank < RANK_TEN &&
      get_contract_strain() == NOTRUMP && !f.touching(f.rank, top) && !f.led_before() &&
      !f.discarded_before() && !f.both_sure_winners(top))
    return "3rd not played high from 2";
  // The highest card would have won the trick for sure; the one played may
  // not. A fourth hand that ruffs takes the top card too, so a low card
  // there keeps it for later. The defender sees what the top card would take
  // of dummy's: kept over two of dummy's cards that beat the one played, it
  // takes the second of them later (ace-nine-eight under king-queen-four
  // with dummy fourth; with dummy second, two honours: ace-nine-four over
  // queen-ten-five, or the ace of ace-nine-eight that lets dummy's queen win
  // the trick and takes the king). Over one honour of dummy second, where
  // the top card is his only card over it, he finesses against dummy with
  // his next card, an honour: it wins where the partner holds declarer's
  // missing honour, and the top card kept takes dummy's honour later (the
  // jack of ace-jack-seven over queen-nine-four). Where dummy keeps a card
  // beside that honour, a lower card keeps the top card over it as well:
  // the cheap trick it gives declarer comes back, and by the solver the
  // seven of ace-jack-seven, the four of ace-five-four over queen-seven, are
  // as good as the ace. The rule is open there; the low card keeps the
  // layout. Over an honour left bare the top card takes it on the next
  // round anyway and a low card only gives the trick away; with
  // ace-king-seven the king wins and keeps the ace over the queen. Nor does
  // he overtake the partner's card that the fourth hand is seen not to beat.
  int dummy_over = 0, dummy_honour = -1;
  for (int x = f.rank + 1; x < top; x++) {
    bool over = holds(rp, rp->dummy, f.suit, x) && (f.fourth == rp->dummy || x >= RANK_TEN);
    dummy_over += over;
    if (over && f.fourth != rp->dummy) dummy_honour = x;
  }
  int dummy_card = f.c.trick_record->card[rp->dummy];
  if (f.fourth != rp->dummy && dummy_card == f.c.winning && card_rank(dummy_card) >= RANK_TEN &&
      card_rank(dummy_card) > f.rank && card_rank(dummy_card) < top)
    dummy_over++;
  bool finesse_against_dummy = dummy_honour >= 0 && f.rank >= RANK_TEN &&
                               !holds_any(rp, f.c.seat, f.suit, f.rank + 1, top - 1);
  bool kept_over_dummy = dummy_honour >= 0 && !holds_any(rp, f.c.seat, f.suit, dummy_honour + 1, top - 1) &&
                         rp->hands.suits[rp->dummy][f.suit].length >= 2;
  if (top > f.rank && may_lose && f.beats_winning(top) && !f.fourth_beats(top) && !f.fourth_ruffs() &&
      !f.equal(f.rank, top) && !partner_holds && dummy_over < 2 && !finesse_against_dummy && !kept_over_dummy)
    return "3rd not played highest";
  return nullptr;
}

// A winning card of the second hand after a small lead: second hand plays
// low unless it covers an honour. Position 1 is the suit's king in play,
// 2 the queen, 3 the jack; the king is judged only where the partner's
// queen or jack, or the player's own jack, made the low card the better one.
const char* second_hand_reason(const follow& f) {
  const suit_positions* s = &f.rp->state[f.suit];
  int pos = s->pos_of_rank[f.rank];
  if (card_rank(f.led) >= RANK_TEN || pos < 1 || pos > 3 || owner_at(s, pos - 1) == f.c.seat) return nullptr;
  bool choice = false;
  for (int x = 0; x < f.rank && !choice; x++)
    choice = holds(f.rp, f.c.seat, f.suit, x) && !f.equal(x, f.rank);
  if (!choice) return nullptr;
  if (pos == 2) return "would not play 3(Q) in 2. pos";
  if (pos == 3) return "would not play 4(J) in 2. pos";
  if (owner_at(s, 2) == f.partner) return "would not play 2(K) in 2. pos (3=pa)";
  if (owner_at(s, 3) == f.c.seat) return "would not play 2(K) in 2. pos (4=me)";
  if (owner_at(s, 3) == f.partner) return "would not play 2(K) in 2. pos (4=pa)";
  return nullptr;
}

// The highest missing card between the two ranks that the other side holds,
// or -1.
int missing_between(const follow& f, int low, int high) {
  for (int x = high - 1; x > low; x--)
    if (in_any_hand(f.rp, f.suit, x) && !holds(f.rp, f.c.seat, f.suit, x) && !holds(f.rp, f.partner, f.suit, x))
      return x;
  return -1;
}

// A winning card of declarer's side in third or fourth seat that is higher
// than a card of its own which also won the trick so far, with a card of
// the defenders' between: the lower card was the finesse. Judged only while
// the viewer does not know where that card lies. In third seat the card
// played must be sure to win: where the defenders still hold a higher one,
// it is a finesse itself (the queen of ace-queen-nine over the eight, the
// king out), and the lower card only a deeper one that no declarer owes.
const char* no_finesse_reason(const follow& f) {
  if (!f.declaring() || f.c.k < 2 || f.c.winning == f.c.trick_record->card[f.partner]) return nullptr;
  int low = f.lowest_winner_below();
  if (low < 0 || (f.c.k == 2 && missing_between(f, f.rank, RANK_ACE + 1) >= 0)) return nullptr;
  int m = missing_between(f, low, f.rank);
  if (m < 0) return nullptr;
  int prob = get_slot0_card_prob(card_code(m, f.suit));
  if (prob < 5 || prob > 95) return nullptr;
  bool by_dummy = f.c.seat == f.rp->dummy;
  if (f.c.k == 2) return by_dummy ? "no finess - p3 dummy" : "no finess - p3 dcl";
  return by_dummy ? "no finess - p4 dummy" : "no finess - p4 dcl";
}

// Declarer's side plays a top card on its partner's winning top card (both
// in the side's run of top cards) with a lower card to spare, and without
// being the longer hand that would keep the lead for the suit.
bool crashes_tops(const follow& f) {
  int partner_card = f.c.trick_record->card[f.partner];
  if (!f.declaring() || f.c.k < 2 || f.c.winning != partner_card || !f.holds_loser_below()) return false;
  const suit_positions* s = &f.rp->state[f.suit];
  int run = 0;
  while (owner_at(s, run) != NONE && side_of(owner_at(s, run)) == side_of(f.c.seat)) run++;
  int mine = s->pos_of_rank[f.rank], theirs = s->pos_of_rank[card_rank(partner_card)];
  return mine < run && theirs < run && count_of(s, f.c.seat) <= count_of(s, f.partner);
}

const char* winning_reason(const follow& f) {
  if (crashes_tops(f)) return "dummy and dcl top";
  if (f.c.k == 1) return second_hand_reason(f);
  if (const char* why = no_finesse_reason(f)) return why;
  if (f.c.k != 3) return nullptr;
  bool partner_winning = f.c.trick_record->card[f.partner] == f.c.winning;
  if (partner_winning) {
    // Declarer's side picks the hand that wins the trick, to lead from it
    // next: its overtake says nothing of the cards it kept.
    if (f.declaring()) return nullptr;
    if (f.holds_loser_below()) return "overtake partner";
    // Every card beats the partner's: the lowest of them would have done.
    return f.lowest_winner_below() >= 0 ? "overtake partner high" : nullptr;
  }
  return f.lowest_winner_below() >= 0 ? "win unnecessary high" : nullptr;
}

// A losing card where the player held a sure winner of the trick, from the
// third round of the suit on (earlier a hold-up may explain it).
const char* losing_reason(const follow& f) {
  if (f.rank >= RANK_TEN) {
    for (int x = 0; x < f.rank; x++)
      if (holds(f.rp, f.c.seat, f.suit, x) && !f.equal(x, f.rank)) return "throw high card";
  }
  if (f.c.k < 2 || f.c.winning == f.c.trick_record->card[f.partner] || f.rp->rounds[f.suit] < 2) return nullptr;
  int top = f.top_rank(f.c.seat);
  if (!f.beats_winning(top)) return nullptr;
  if (f.c.k == 3) return "not won as last";
  return f.fourth_beats(top) || f.fourth_ruffs() ? nullptr : "not taken as third";
}

void follow_verdict(replay* rp, const replay_card& c, const char* reason, int verdict) {
  trace_append(rp->trace, "- %c unplaus follow play (%s) %s\n", seat_letter(c.seat), reason, get_card_text(c.card));
  apply_verdict(rp, verdict, get_trick_play_item(c.slot, c.trick));
}

}  // namespace

void check_follow(replay* rp, const replay_card& c) {
  int suit = card_suit(c.card);
  int led = c.trick_record->card[c.trick_record->leader];
  if (c.k == 0 || card_suit(led) != suit || rp->hands.suits[c.seat][suit].length < 2 ||
      !is_item_active(get_trick_play_item(c.slot, c.trick)))
    return;
  follow f{rp, c, suit, card_rank(c.card), led, partner_of(c.seat), previous_seat(c.trick_record->leader),
           card_beats(c.winning, c.card) != 0};
  const char* reason = third_hand_reason(f);
  if (!reason) reason = f.wins ? winning_reason(f) : losing_reason(f);
  if (!reason) return;
  // The second hand's high cards are a matter of style: they halve the weight.
  follow_verdict(rp, c, reason, f.wins && c.k == 1 && !strncmp(reason, "would not", 9) ? 50 : 0);
}

// A defender's discard from the holding that stops declarer's long suit
// (king doubleton under the ace, or queen third under ace-king) while
// another suit had a card to spare: a small card, or a card below the suit's
// high cards in a holding longer than its top.
void check_discard(replay* rp, const replay_card& c) {
  int suit = card_suit(c.card);
  int led = c.trick_record->card[c.trick_record->leader];
  int item = get_trick_play_item(c.slot, c.trick);
  int dside = side_of(rp->declarer);
  if (c.k == 0 || card_suit(led) == suit || side_of(c.seat) == dside || suit == get_contract_strain() ||
      card_beats(c.winning, c.card) || !is_item_active(item))
    return;
  const suit_positions* s = &rp->state[suit];
  if (long_of(s, dside) <= long_of(s, 1 - dside)) return;
  int n = count_of(s, c.seat), t = top_of(s, c.seat);
  auto ours = [&](int pos) { return owner_at(s, pos) != NONE && side_of(owner_at(s, pos)) == dside; };
  bool stopper = (n == 2 && t == 1 && owner_at(s, 0) == next_seat(c.seat) && ours(2)) ||
                 (n == 3 && t == 2 && ours(0) && ours(1));
  if (!stopper) return;
  for (int j = SPADES; j >= CLUBS; j--) {
    const suit_positions* o = &rp->state[j];
    if (j == suit || count_of(o, c.seat) == 0) continue;
    int lh = o->lowest_high, tj = top_of(o, c.seat);
    if (tj > lh || (count_of(o, c.seat) - tj > 1 && low_of(o, c.seat) > lh)) {
      trace_append(rp->trace, "- %c unplaus discard (%s) %s\n", seat_letter(c.seat), "give up stop",
                   get_card_text(c.card));
      apply_verdict(rp, 0, item);
      return;
    }
  }
}

// A defender's card of a suit in which dummy holds a single top card: he
// leads it, or plays it second or third with dummy next. Holding the top
// card over dummy's second one he plays the top; else a small card fits
// when his side's run of cards below (and above) the one played makes it
// the card that sets up the suit, and less so the longer declarer is.
// Second hand in trumps with declarer holding the card under dummy's, the
// duck is not judged: the top trump held up cannot be ruffed and takes that
// card's trick in place of dummy's, which the top card played would have
// caught.
void check_before_singleton(replay* rp, const replay_card& c) {
  int suit = card_suit(c.card);
  int led = c.trick_record->card[c.trick_record->leader];
  int item = get_trick_play_item(c.slot, c.trick);
  int dside = side_of(rp->declarer);
  bool before_dummy = c.k == 0 || ((c.k == 1 || c.k == 2) && next_seat(c.seat) == rp->dummy && card_suit(led) == suit);
  if (c.trick < 1 || side_of(c.seat) == dside || !before_dummy || !is_item_active(item)) return;
  const suit_positions* s = &rp->state[suit];
  int partner = partner_of(c.seat);
  int P = count_of(s, c.seat), Q = count_of(s, partner), R = count_of(s, rp->declarer);
  if (count_of(s, rp->dummy) != 1 || P < 2 || R < 2) return;
  int d = top_of(s, rp->dummy);
  if (d > 1) return;
  int cp = s->pos_of_rank[card_rank(c.card)];
  int verdict;
  if (top_of(s, c.seat) == 0 && d == 1) {
    if (c.k == 1 && suit == get_contract_strain() && owner_at(s, 2) == rp->declarer) return;
    verdict = cp == 0 ? 100 : 0;
  } else {
    if (cp >= 4 || cp > s->lowest_high || low_of(s, c.seat) <= cp) return;
    auto defends = [&](int pos) { return owner_at(s, pos) != NONE && side_of(owner_at(s, pos)) != dside; };
    int r = 1, m = 1, p = cp + 1;
    for (int q = cp + 1; defends(q); q++) r++;
    while (owner_at(s, p) == c.seat) m++, p++;
    // A further card of his below a card of another seat.
    if (owner_at(s, p) == NONE || low_of(s, c.seat) <= p) return;
    bool own_run = true;
    for (int q = cp - 1; q >= 0 && defends(q); q--) {
      r++;
      if (owner_at(s, q) == partner) own_run = false;
      if (own_run) m++;
    }
    if (r == 1) verdict = 0;
    else if (r == 2) verdict = R > P && R > Q ? 50 : Q > P ? 100 : 0;
    else {
      verdict = P <= Q ? 100 : 50;
      if (m < R && r <= R) verdict /= 2;
    }
  }
  if (verdict >= 100) return;
  trace_append(rp->trace, "- %c unlikely (%d) play before single of %s\n", seat_letter(c.seat), verdict,
               get_card_text(c.card));
  apply_verdict(rp, verdict, item);
}
