// Limits of the DOS build that the core sizes its buffers by.
#pragma once

// The longest file name typed at a prompt: as many as the prompt's field
// shows.
constexpr int typedNameMostCharacters = 50;

// Room for the system's name of a file to save, with its terminating zero: a
// DOS path (drive, folders and name) is at most 80 characters.
constexpr unsigned savePathBytes = 128;
