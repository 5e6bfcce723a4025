#pragma once
// The entries of the test catalogue, one a file of this folder.

#include "lab/test_catalogue.h"

TTestInfo GapTestInfo();
TTestInfo PokerTestInfo();
TTestInfo CouponsTestInfo();
TTestInfo PermutationsTestInfo();
TTestInfo MaxTestInfo();
TTestInfo BirthdayTestInfo();
TTestInfo CollisionsTestInfo();
TTestInfo RankTestInfo();
TTestInfo WeightTestInfo();
TTestInfo WeightPairsTestInfo();
TTestInfo ComplexityTestInfo();
