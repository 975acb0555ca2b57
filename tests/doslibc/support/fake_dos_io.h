// A fake of the DOS file services over the host's files, for the unit tests
// of the DOS build's C library; writes can be made to fail.
#pragma once

// From now on, writes fail once `bytes` more have been written (-1: never).
void fakeDosFailWritesAfter(long bytes);
// How many DOS write calls were made, to see the buffering.
int fakeDosWriteCalls();
