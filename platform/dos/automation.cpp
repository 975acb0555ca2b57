// The automation that tests use (key scripts, screen dumps) and the
// environment it is read from.
#include <stdio.h>
#include <string.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/runtime.h"

namespace dos {

namespace {

constexpr int keysExhaustedStatus = 3;
constexpr uint16_t pathBytes = 80;

// The key script stays open for the run and is read a key at a time, which
// keeps the program's memory for the editor; `ahead` holds the bytes read
// to see what comes next (two tell a mouse change from an extended key).
FILE* script = nullptr;
int ahead[2] = {EOF, EOF};
uint8_t aheadCount = 0;
bool haveScript = false;

void setRegister(uint16_t port, uint8_t index, uint8_t value) {
    outByte(port, index);
    outByte(static_cast<uint16_t>(port + 1), value);
}

// Copies `count` bytes of display memory into the open file.
bool dumpFar(FILE* file, uint16_t segment, uint16_t offset, uint16_t count) {
    uint8_t chunk[256];
    while (count > 0) {
        const uint16_t n = count < sizeof chunk ? count : sizeof chunk;
        for (uint16_t i = 0; i < n; ++i)
            chunk[i] = peekFar(segment, static_cast<uint16_t>(offset + i));
        if (fwrite(chunk, 1, n, file) != n) return false;
        offset = static_cast<uint16_t>(offset + n);
        count = static_cast<uint16_t>(count - n);
    }
    return true;
}

void loadScript(const char* path) {
    script = fopen(path, "rb");
    haveScript = script != nullptr;
}

// The script's byte `at` places ahead (0 or 1) without taking it; EOF at
// its end.
int peekScript(uint8_t at) {
    while (aheadCount <= at) ahead[aheadCount++] = fgetc(script);
    return ahead[at];
}

// Takes the next byte; the program ends when there is none.
uint8_t takeScript() {
    const int byte = peekScript(0);
    if (byte == EOF) endProgram(keysExhaustedStatus);
    ahead[0] = ahead[1];
    --aheadCount;
    return static_cast<uint8_t>(byte);
}

bool mouseComes() {
    return peekScript(0) == 0 && peekScript(1) == scanMouse;
}

// The next key of the script without taking it, mouse changes before it
// passed over; the program ends when there is none.
uint8_t peekScriptedKey() {
    while (mouseComes())
        for (int i = 0; i < mouseEventBytes; ++i) takeScript();
    if (peekScript(0) == EOF) endProgram(keysExhaustedStatus);
    return static_cast<uint8_t>(peekScript(0));
}

}  // namespace

// The dump: "GLYMSCR1", the mode, the displayed page, then in mode 10h the
// four planes of that page; in text mode the rows, the character height, the
// columns, the character width (9 or 8 dots) and whether attribute bit 7
// blinks (1) or brightens the background (0), the cursor's first and last
// scan line and its place (CRT controller registers 0Ah, 0Bh, 0Eh, 0Fh), the cells (character,
// attribute) and the character generator's plane 2.
void dumpScreen(const char* path) {
    FILE* file = fopen(path, "wb");
    if (!file) return;
    Registers r;
    r.ax = function(videoGetMode);
    int10(r);
    const uint8_t mode = static_cast<uint8_t>(r.ax & modeNumberMask);
    const uint8_t page = static_cast<uint8_t>(r.bx >> 8);
    const uint8_t head[10] = {'G', 'L', 'Y', 'M', 'S', 'C', 'R', '1', mode, page};
    fwrite(head, 1, sizeof head, file);
    if (mode == graphicsMode10h) {
        for (uint8_t plane = 0; plane < 4; ++plane) {
            setRegister(graphicsPort, gcReadMapSelect, plane);
            dumpFar(file, graphicsSegment, static_cast<uint16_t>(page * pageBytes), planeBytes);
        }
        setRegister(graphicsPort, gcReadMapSelect, 0);
    } else {
        const uint8_t rows = static_cast<uint8_t>(peekFar(biosDataSegment, biosRowsLess1) + 1);
        const uint8_t height = peekFar(biosDataSegment, biosCharHeight);
        const uint8_t columns = peekFar(biosDataSegment, biosColumns);
        // A VGA answers AX=1A00h; its clocking mode says the width. An
        // EGA's characters are 8 dots wide.
        Registers q;
        q.ax = function(videoDisplayCombination);
        int10(q);
        uint8_t dots = 8;
        uint8_t maps = characterMapsSet;
        if (static_cast<uint8_t>(q.ax) == displayCombinationSupported) {
            outByte(sequencerPort, seqClockingMode);
            dots = (inByte(sequencerPort + 1) & 0x01) ? 8 : 9;
            outByte(sequencerPort, seqCharacterMapSelect);
            maps = inByte(sequencerPort + 1);
        }
        const uint8_t blinks = (peekFar(biosDataSegment, biosModeSelect) & modeSelectBlink) ? 1 : 0;
        // The CRT controller's cursor: its first and last scan line, then
        // where it stands (high byte first).
        uint8_t geometry[9] = {rows, height, columns, dots, blinks};
        for (uint8_t i = 0; i < 4; ++i) {
            outByte(crtcPort,
                    static_cast<uint8_t>(i < 2 ? crtcCursorStart + i : crtcCursorHigh - 2 + i));
            geometry[5 + i] = inByte(crtcPort + 1);
        }
        fwrite(geometry, 1, sizeof geometry, file);
        dumpFar(file, textSegment, 0, static_cast<uint16_t>(rows * columns * 2));
        // Plane 2 holds the character generator: make it readable at A000h,
        // then put the text mode's settings back.
        setRegister(sequencerPort, seqMemoryMode, 0x07);
        setRegister(graphicsPort, gcReadMapSelect, 0x02);
        setRegister(graphicsPort, gcMode, 0x00);
        setRegister(graphicsPort, gcMiscellaneous, 0x04);
        dumpFar(file, graphicsSegment, 0, fontPlaneBytes);
        // Then block 1 and the character map select, which shows it in
        // 512-character mode.
        dumpFar(file, graphicsSegment, fontBlock1Offset, fontPlaneBytes);
        fwrite(&maps, 1, 1, file);
        setRegister(sequencerPort, seqMemoryMode, 0x03);
        setRegister(graphicsPort, gcReadMapSelect, 0x00);
        setRegister(graphicsPort, gcMode, 0x10);
        setRegister(graphicsPort, gcMiscellaneous, 0x0E);
    }
    fclose(file);
}

bool screenDumpAsked() {
    char path[pathBytes];
    return environment("GLYM_SCREEN", path, sizeof path);
}

// Weak: the editor, whose segment has no room for the dump, has GLYMPSF.COM
// write it (platform/dos/psf/psf_companion.cpp).
__attribute__((weak)) void writeScreenDump() {
    char path[pathBytes];
    if (environment("GLYM_SCREEN", path, sizeof path)) dumpScreen(path);
}

bool environment(const char* name, char* value, uint16_t bytes) {
    const uint16_t segment = peekFarWord(programSegment(), pspEnvironment);
    const size_t nameLength = strlen(name);
    uint16_t at = 0;
    while (peekFar(segment, at) != 0) {
        bool match = true;
        for (size_t i = 0; i < nameLength && match; ++i)
            match =
                peekFar(segment, static_cast<uint16_t>(at + i)) == static_cast<uint8_t>(name[i]);
        if (match && peekFar(segment, static_cast<uint16_t>(at + nameLength)) == '=') {
            uint16_t from = static_cast<uint16_t>(at + nameLength + 1);
            uint16_t n = 0;
            for (uint8_t c; (c = peekFar(segment, from)) != 0; ++from) {
                if (n + 1 >= bytes) return false;
                value[n++] = static_cast<char>(c);
            }
            value[n] = 0;
            return true;
        }
        while (peekFar(segment, at) != 0) ++at;
        ++at;
    }
    return false;
}

void startAutomation() {
    char path[pathBytes];
    if (environment("GLYM_KEYS", path, sizeof path)) loadScript(path);
}

bool scripted() {
    return haveScript;
}

uint8_t nextScriptedKey() {
    peekScriptedKey();
    return takeScript();
}

bool nextScriptedMouse(MouseEvent* mouse) {
    if (!mouseComes()) {
        peekScriptedKey();
        return false;
    }
    uint8_t bytes[mouseEventBytes];
    for (uint8_t& byte : bytes) byte = takeScript();
    *mouse = mouseEventFrom(bytes);
    return true;
}

bool scriptedKeyWaiting() {
    peekScriptedKey();
    return true;
}

}  // namespace dos
