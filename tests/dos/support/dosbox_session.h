// Runs DOS programs in DOSBox, headless, as a batch of cases in one session,
// and reads back what they leave: exit statuses, files and screen dumps.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/host/adapter/adapter.h"

// The folder with GLYMORA.COM, GLYMLOAD.COM and the test programs (ROMDUMP.COM,
// DRAWCHK.COM, BRKSTATE.COM, MOUSECHK.COM and the rest).
std::filesystem::path dosBuildDir();
// Why DOSBox cannot run here (not installed, programs not built), or empty.
std::string dosMissing();

// One program run inside the session, in a folder of its own (C:\<folder>).
struct DosCase {
    std::string folder;                        // 8 characters at most
    std::string program;                       // GLYMORA, GLYMLOAD, DRAWCHK
    std::string arguments;                     // the command tail
    std::vector<uint8_t> keys;                 // GLYM_KEYS, as key codes; none: no script
    bool scripted = true;                      // set GLYM_KEYS even when keys is empty
    std::map<std::string, std::string> files;  // files put in the folder first
    bool captureOutput = true;                 // standard output to OUT.TXT, not the screen
    std::string before = {};                   // command lines run first in the folder
};

struct DosResult {
    int exitStatus = -1;
    std::string out;  // standard output, CR LF made LF
    std::filesystem::path folder;
};

// A decoded GLYM_SCREEN dump: the mode, the pixels of a mode 10h page, or the
// text cells and the character generator's glyphs in text mode.
struct DosScreen {
    int mode = -1;
    int page = 0;
    host::IndexedImage pixels;     // mode 10h
    int rows = 0, charHeight = 0;  // text mode
    int columns = 80, dots = 9;    // 80 or 40 cells a row, 9 or 8 dots wide
    bool blinks = true;            // attribute bit 7 blinks, else a bright background
    // The CRT controller's text cursor: first and last scan line of the
    // cell, and the cell it stands on (row * columns + column).
    int cursorStart = 0, cursorEnd = 0, cursorAt = 0;
    std::vector<uint8_t> cells;  // character, attribute, row after row
    std::vector<uint8_t> font;        // 256 glyphs of 32 bytes (plane 2)
    std::vector<uint8_t> secondFont;  // block 1, the same way
    int characterMaps = 0;            // the sequencer's character map select
};
bool readDosScreen(const std::filesystem::path& path, DosScreen* screen);
// A text-mode dump in pixels as the adapter shows it on `scanLines` lines
// (400 on a VGA, 350 on an EGA), each cell in the block the character map
// select gives its intensity bit, the cursor in its lit phase: the cell's
// ink on its lines from the first to the last (none when the first is past
// the last or past the cell's lines; bit 5 of the first switches it off).
host::IndexedImage dosTextPixels(const DosScreen& screen, int scanLines);

// Runs every case in one DOSBox session on `machine` (vgaonly, ega) in a
// fresh copy of the programs under `root`; ROMDUMP writes the BIOS's ROM
// fonts to <root>/ROMFONTS.BIN first. Fails the test when DOSBox does not
// finish.
std::vector<DosResult> runInDosBox(const std::filesystem::path& root, const std::string& machine,
                                   const std::vector<DosCase>& cases);
