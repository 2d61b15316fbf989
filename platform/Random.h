#pragma once

// The program-wide random number generator.
// Seeds it from the clock.
void Randomize();
// A uniformly distributed integer 0 … n − 1.
int Random(int n);
