#pragma once

// Seeds the generator from the clock; once, at launch.
void RandomInit();
// Seeds it with a given number, so that a run can be replayed.
void RandomSeed(long seed);
// A uniform integer from min to max, both included; a max below min counts as min.
int RandomInt(int min, int max);
