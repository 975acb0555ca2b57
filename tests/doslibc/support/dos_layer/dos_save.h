// The DOS build's file layer (platform/dos/files.cpp) and its one save
// sequence, built for the host over the fake of the DOS calls. This header
// names no stream type, so that host code can include it.
#pragma once

// Saves `contents` as the file `name` the way every DOS program saves; true
// when the save says it is done.
bool dosSaveFile(const char* name, const char* contents);
// What the DOS layer makes of a font of another format: F4 of the file
// `name` (true: refused as such a font, false: left to the font file's
// reader), and F6 to the name (true: refused).
bool dosRefusesToRead(const char* name);
bool dosRefusesToSave(const char* name);
// Whether the DOS layer takes the typed name as a system name (8.3 parts).
bool dosTakesName(const char* name);
