// A seam for the history's tests: a history of a given size (at most what
// startHistory takes), so that a test fills it with few steps.
#pragma once

#include <stddef.h>

void startHistoryOfSize(size_t bytes);
