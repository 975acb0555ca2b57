// The DOS file services (INT 21h) that the C streams of the DOS build stand
// on. The DOS build makes the interrupt calls; the unit tests of the streams
// put a fake over a folder of the host in their place.
#pragma once

#include <stdint.h>

namespace dosio {

// File attributes (AX=4300h, CX).
constexpr uint16_t attributeReadOnly = 0x01;
constexpr uint16_t attributeDirectory = 0x10;

// Each call gives -1 on failure.
int open(const char* name, uint8_t access);                // AH=3Dh, AL=access (0 reading)
int create(const char* name);                              // AH=3Ch, CX=0: created or emptied
int createNew(const char* name);                           // AH=5Bh: fails when the name exists
int read(int handle, void* data, uint16_t count);          // AH=3Fh: bytes read
int write(int handle, const void* data, uint16_t count);   // AH=40h: bytes written
long seek(int handle, long offset, uint8_t whence);        // AH=42h: new position
int close(int handle);                                     // AH=3Eh
int commit(int handle);                                    // AH=68h: to the disk
int remove(const char* name);                              // AH=41h
int rename(const char* from, const char* to);              // AH=56h
int attributes(const char* name);                          // AX=4300h
int setAttributes(const char* name, uint16_t attributes);  // AX=4301h
int isDevice(int handle);                                  // AX=4400h: 1 device, 0 file

// A search for the names that match a pattern with wildcards, folders among
// them (AH=4Eh for the first, `pattern` null and AH=4Fh for each next): the
// name found (8.3, zero ended) and whether it is a folder; false when there
// is none (more).
struct FoundName {
    char name[13];
    bool folder;
};
bool findName(const char* pattern, FoundName* found);

}  // namespace dosio
