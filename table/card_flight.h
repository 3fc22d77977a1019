// The flight of a played card from the hand to its place on the table, and
// its pace: pixels per frame and the frame's pause, from the speed setting
// and how finely the system can pause.
#pragma once
#include "platform/geometry.h"

// Clock and pause of the flight (tests replace them; null: the system's).
void set_card_flight_clock(long (*now)(), void (*pause)(long));
// Measures the pause granularity and sets the step and the pause.
void calibrate_card_animation();
int get_animation_step();
// The pause of a frame in ms (10 or 5).
int get_animation_pause();
// The card-movement speed in percent (0..100): the one in force, or the one
// the configuration saved (saved). how 'C' is the configuration's setting,
// which is also saved; 'U' the user's for this session.
int get_moved_cards_speed(bool saved);
void set_moved_cards_speed(int percent, char how);
// Flies a card picture from one screen point to another.
void move_card_animated(int card, owl::TPoint from, owl::TPoint to);
