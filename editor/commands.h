// The one key loop that runs the browser's or the glyph editor's key table.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "editor/edit_place.h"
#include "editor/key_table.h"
#include "platform/dos.h"

// What tells the browser from the glyph editor in the key loop: its table,
// what each pass draws before a key is waited for (the selection box or the
// edit cursor), what a mouse change does (true to leave, the key to give
// back in `leave`, 0 for none) and what comes before a key is acted on.
struct CommandMode {
    const Command* commands;
    size_t count;
    void (*eachPass)(EditPlace* place);
    bool (*mouse)(const MouseEvent& mouse, EditPlace* place, uint8_t* leave);
    void (*beforeKey)(EditPlace* place);
};

// Reads keys and mouse changes and runs the mode's commands until one that
// leaves: gives its code.
uint8_t runCommandLoop(const CommandMode& mode, EditPlace* place);
// The key of the command running (its scan code for an extended key), for
// a command that serves several keys.
extern uint8_t commandKey;

// "GLYMORA - <font name> - character <code> (<hex>h)" to the platform's
// title line, with the character, whether the font has changed and its state
// (after each command).
void showWhereUserIs();

// One command, with the history step it makes.
void runCommand(const Command& command, EditPlace* place);
// The command of `commands` for a key, or null.
const Command* commandFor(const Command* commands, size_t count, uint8_t code, bool extended);
