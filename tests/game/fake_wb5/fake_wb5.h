// Script entries of the fake external engine library.
#pragma once
#include "game/extern_engine.h"

enum FakeWb5Kind { FAKE_WB5_NONE = 0, FAKE_WB5_CALL = 1, FAKE_WB5_CARD = 2, FAKE_WB5_TWO_CARDS = 3 };

struct FakeWb5Answer {
  int kind;
  int value;  // block call value, or the card's rank bit
  int suit;   // the card's suit value (1 clubs .. 4 spades)
};

extern "C" {
typedef void (*FakeWb5ScriptFn)(const FakeWb5Answer* answers, int count);
typedef const Wb5Block* (*FakeWb5LastBlockFn)();
typedef int (*FakeWb5CallCountFn)();
}
