// A fake of the DOS file services over the host's files, for the unit tests
// of the DOS build's C library and its file layer; writes, closes, commits
// and renames can be made to fail.
#pragma once

// From now on, writes fail once `bytes` more have been written (-1: never).
void fakeDosFailWritesAfter(long bytes);
// How many DOS write calls were made, to see the buffering.
int fakeDosWriteCalls();

// The calls that a save's last steps make, each of which DOS may refuse.
enum class FakeDosCall { close, commit, rename };
// The `nth` call of that kind from now on (0 the next) fails: a close after
// closing the handle all the same, a commit or a rename without doing
// anything. -1: none fails.
void fakeDosFailCall(FakeDosCall call, int nth);
