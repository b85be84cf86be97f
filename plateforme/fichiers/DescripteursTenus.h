#pragma once

// Descriptors kept open from a file's completion to its delivery, counted for the whole process: a batch
// of many menus would otherwise run out of them. Beyond a reserve for everything else the process opens,
// half of its allowance; past that, a file is closed once complete (a file without a name takes one
// first) and opened again to be flushed.

// Whether one more may be kept; if so, it is counted until relacher().
bool tenirDescripteur();
// Closes a descriptor kept (nothing for -1) and sets it to -1.
void relacher(int &fd);
