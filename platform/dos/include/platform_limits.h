// Limits of the DOS build that the core sizes its buffers by.
#pragma once

// The longest file name typed at a prompt: as many as the prompt's field
// shows.
constexpr int typedNameMostCharacters = 50;
