#pragma once
// Between records and GMP integers group by group, without the record's own text routines,
// so that the fuzz targets of those routines do not check them against themselves.

#include "bigint/test_support.h"
#include "bigint/tinteger.h"

// The value that x's groups, sign and base stand for.
TMpz GroupsToMpz(const TInteger& x);

// A record in normal form at DigitBase holding z.
TInteger MpzToRecord(const TMpz& z);
