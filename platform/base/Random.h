#pragma once

// The program-wide random number generator.
// Seeds it from the millisecond clock (timeGetTime), so each reading gives its own sequence.
void Randomize();
// A uniformly distributed integer 0 … n − 1.
int Random(int n);
