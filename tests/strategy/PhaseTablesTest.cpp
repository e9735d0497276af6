// The phase successor table and the calendar of the turn counter.
#include <gtest/gtest.h>

#include "strategy/SLGMode.h"

// Followed from 1, the table forms one chain: 1, 21, -18, 2, 22, -16, 4, 24, -15, 5, 25. State 25
// and the other values listed return themselves.
TEST(PhaseMachine, NextStateTable) {
  struct Case { int from, to; } cases[] = {{-18, 2}, {-16, 4}, {-15, 5}, {1, 21},  {2, 22},   {4, 24},
                                           {5, 25},  {21, -18}, {22, -16}, {24, -15}, {7, 7},  {9, 9},
                                           {25, 25}, {101, 101}, {0, 0},  {-1, -1}};
  for (auto c : cases) EXPECT_EQ(NextPhaseState(c.from), c.to) << "from " << c.from;
}

// Two turns make a month, counted from September 1939: turn 24 is floor(23 / 2) = 11 months on,
// August 1940. Turns below 1 need rounding down, and INT32_MIN - 1 does not fit 32 bits.
TEST(PhaseMachine, CalendarOfTurns) {
  struct Case { int turn, year, month; bool firstHalf; } cases[] = {
      {1, 1939, 9, true},   {2, 1939, 9, false},  {8, 1939, 12, false}, {9, 1940, 1, true},
      {24, 1940, 8, false}, {25, 1940, 9, true},  {0, 1939, 8, false},  {-16, 1938, 12, false},
      // a script's turn at either end of the integer
      {INT32_MAX, 89480424, 12, true}, {INT32_MIN, -89476546, 4, false}};
  for (auto c : cases) {
    TTurnDate d = TurnDate(c.turn);
    EXPECT_EQ(d.Year, c.year) << "turn " << c.turn;
    EXPECT_EQ(d.Month, c.month) << "turn " << c.turn;
    EXPECT_EQ(d.FirstHalf, c.firstHalf) << "turn " << c.turn;
  }
}
