#pragma once
// Tick steps that read well: 1, 2 or 5 times a power of ten.

// The smallest round step that divides span into at most maxSteps steps (span > 0).
double RoundStep(double span, int maxSteps);

// The multiple of step at or above value.
double RoundUp(double value, double step);

// The decimals a label needs to show multiples of step exactly (0 for steps of 1 and more).
int StepDecimals(double step);
