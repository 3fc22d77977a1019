// The leader's picture of a deal for the opening-lead tests: West's hand is
// exact, the others follow from what the auction showed ("N:p12 N:H5
// S:bal"), the rest of the cards and points spread over the seats that
// showed nothing in a suit. Seats are written as letters N E S W.
#pragma once
#include <cstring>
#include <sstream>
#include <string>

#include "bidding/know_blocks.h"
#include "core/letters.h"
#include "tests/play/hand_text.h"

struct shown_picture {
  int points[4] = {-1, -1, -1, -1};  // tenths, -1 not shown
  int min_len[4][4] = {};           // seat, suit (cards)
  bool balanced[4] = {};
};

inline int hcp_of(const hand_suit& s) {
  static const int value[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30, 40};
  int p = 0;
  for (int r = 0; r < 13; r++) p += s.held[r] ? value[r] : 0;
  return p;
}

inline shown_picture read_picture(const char* text) {
  shown_picture pic;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    int seat = seat_letter_to_index(item[0]);
    std::string what = item.substr(2);
    if (what == "bal")
      pic.balanced[seat] = true;
    else if (what[0] == 'p')
      pic.points[seat] = std::stoi(what.substr(1)) * 10;
    else
      pic.min_len[seat][strain_letter_to_index(what[0])] = std::stoi(what.substr(1));
  }
  return pic;
}

// Fills the leader's knowledge records of all four seats.
inline void fill_lead_picture(int leader, const char* hand, const char* auction_picture) {
  hand_suit own[4];
  hand_of(hand, own);
  shown_picture pic = read_picture(auction_picture);
  int own_points = 0;
  for (int s = 0; s < 4; s++) own_points += hcp_of(own[s]);
  for (int q = 0; q < 4; q++) init_player_know(get_best_know(leader, q));
  player_know* me = get_best_know(leader, leader);
  me->points = (int16_t)own_points;
  for (int s = 0; s < 4; s++) {
    suit_know& k = me->suits[s];
    k.min_len = k.exp_len = k.max_len = (int16_t)(own[s].length * 10);
    k.suit_points = (int16_t)hcp_of(own[s]);
    for (int r = 0; r < 13; r++) k.card_prob[r] = own[s].held[r] ? 100 : 0;
  }
  // Points: the shown ones, the rest split over the others.
  int rest = 400 - own_points, open = 0;
  for (int q = 0; q < 4; q++) {
    if (q == leader) continue;
    if (pic.points[q] >= 0)
      rest -= pic.points[q];
    else
      open++;
  }
  int pts[4];
  for (int q = 0; q < 4; q++)
    pts[q] = q == leader ? own_points : (pic.points[q] >= 0 ? pic.points[q] : (rest > 0 ? rest / open : 0));
  for (int s = 0; s < 4; s++) {
    // Lengths: a shown length counts half a card more; the rest is split.
    int left = (13 - own[s].length) * 10, free_seats = 0, exp[4] = {};
    for (int q = 0; q < 4; q++) {
      if (q == leader) continue;
      int m = pic.min_len[q][s] * 10;
      if (!m && pic.balanced[q]) m = 20;
      if (pic.min_len[q][s]) {
        exp[q] = m + 5;
        left -= exp[q];
      } else {
        free_seats++;
      }
      player_know* k = get_best_know(leader, q);
      k->suits[s].min_len = (int16_t)m;
    }
    for (int q = 0; q < 4; q++)
      if (q != leader && !pic.min_len[q][s]) {
        exp[q] = left > 0 ? left / free_seats : 0;
        if (pic.balanced[q] && exp[q] < 25) exp[q] = 25;
      }
    int weight[4] = {}, total = 0, honour_total = 0, honour_weight[4] = {};
    for (int q = 0; q < 4; q++) {
      if (q == leader) continue;
      weight[q] = exp[q];
      total += weight[q];
      honour_weight[q] = exp[q] * (pts[q] + 10) * (pic.min_len[q][s] ? 2 : 1);
      honour_total += honour_weight[q];
    }
    int out_points = 100 - hcp_of(own[s]);
    for (int q = 0; q < 4; q++) {
      if (q == leader) continue;
      player_know* k = get_best_know(leader, q);
      k->points = (int16_t)pts[q];
      suit_know& sk = k->suits[s];
      sk.exp_len = (int16_t)exp[q];
      sk.suit_points = (int16_t)(honour_total ? out_points * honour_weight[q] / honour_total : 0);
      for (int r = 0; r < 13; r++) {
        if (own[s].held[r]) continue;
        int w = r >= 9 ? honour_weight[q] : weight[q], t = r >= 9 ? honour_total : total;
        sk.card_prob[r] = (byte)(t ? (100 * w + t / 2) / t : 0);
      }
    }
  }
}
