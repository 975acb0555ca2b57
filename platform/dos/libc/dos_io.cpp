// The DOS file services as INT 21h calls.
#include "platform/dos/libc/dos_io.h"

#include <string.h>

#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"

namespace dosio {

namespace {

// On failure DOS sets the carry flag and puts an error code in AX; the code is dropped here, so
// callers learn only that the call failed.
int handleOrFailure(const dos::Registers& r) {
    return r.carry ? -1 : r.ax;
}

// For delete and the attribute change AX holds no handle, so those callers keep only the sign of
// the result.
int nameCall(uint16_t ax, const char* name, uint16_t cx = 0) {
    dos::Registers r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dos::offsetOf(name);
    dos::int21(r);
    return handleOrFailure(r);
}

}  // namespace

// The search's record is in the disk transfer area, the program segment's
// own at 80h (the command tail, read at start-up, was there): its attribute
// at 15h and its name at 1Eh.
bool findName(const char* pattern, FoundName* found) {
    dos::Registers r;
    // DOS keeps its place in the search in the transfer area, so a next call works only while
    // nothing has overwritten those bytes since the one before.
    r.ax = pattern ? 0x4E00 : 0x4F00;
    // Plain files match with this attribute too; it adds folders to them, while hidden and system
    // files stay out.
    r.cx = attributeDirectory;
    r.dx = dos::offsetOf(pattern);
    dos::int21(r);
    if (r.carry) return false;
    const char* area = reinterpret_cast<const char*>(0x80);
    found->folder = (area[0x15] & attributeDirectory) != 0;
    memcpy(found->name, area + 0x1E, sizeof found->name);
    found->name[12] = 0;
    return true;
}

int open(const char* name, uint8_t access) {
    return nameCall(dos::function(dos::dosOpen, access), name);
}

int create(const char* name) {
    return nameCall(dos::function(dos::dosCreate), name, 0);
}

int createNew(const char* name) {
    return nameCall(dos::function(dos::dosCreateNew), name, 0);
}

int read(int handle, void* data, uint16_t count) {
    dos::Registers r;
    r.ax = dos::function(dos::dosRead);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = count;
    r.dx = dos::offsetOf(data);
    dos::int21(r);
    return handleOrFailure(r);
}

// A full disk is no failure to DOS: carry stays clear and the count comes back short, so the
// caller must compare it with `count`.
int write(int handle, const void* data, uint16_t count) {
    dos::Registers r;
    r.ax = dos::function(dos::dosWrite);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = count;
    r.dx = dos::offsetOf(data);
    dos::int21(r);
    return handleOrFailure(r);
}

long seek(int handle, long offset, uint8_t whence) {
    dos::Registers r;
    r.ax = dos::function(dos::dosSeek, whence);
    r.bx = static_cast<uint16_t>(handle);
    // The offset goes in as CX:DX: 12345h gives CX 1 and DX 2345h, and -1 gives FFFFh in both. The
    // new position comes back as DX:AX.
    r.cx = static_cast<uint16_t>(static_cast<unsigned long>(offset) >> 16);
    r.dx = static_cast<uint16_t>(offset);
    dos::int21(r);
    if (r.carry) return -1;
    return static_cast<long>((static_cast<unsigned long>(r.dx) << 16) | r.ax);
}

int close(int handle) {
    dos::Registers r;
    r.ax = dos::function(dos::dosClose);
    r.bx = static_cast<uint16_t>(handle);
    dos::int21(r);
    return r.carry ? -1 : 0;
}

int commit(int handle) {
    dos::Registers r;
    r.ax = 0x6800;
    r.bx = static_cast<uint16_t>(handle);
    dos::int21(r);
    return r.carry ? -1 : 0;
}

int remove(const char* name) {
    return nameCall(dos::function(dos::dosDelete), name) < 0 ? -1 : 0;
}

int rename(const char* from, const char* to) {
    dos::Registers r;
    r.ax = dos::function(dos::dosRename);
    r.dx = dos::offsetOf(from);
    r.di = dos::offsetOf(to);  // ES:DI, and ES is the program's segment
    dos::int21(r);
    return r.carry ? -1 : 0;
}

int attributes(const char* name) {
    dos::Registers r;
    r.ax = 0x4300;
    r.dx = dos::offsetOf(name);
    dos::int21(r);
    // The answer is in CX, not AX, so handleOrFailure does not serve here.
    return r.carry ? -1 : r.cx;
}

int setAttributes(const char* name, uint16_t attributes) {
    return nameCall(0x4301, name, attributes) < 0 ? -1 : 0;
}

int isDevice(int handle) {
    dos::Registers r;
    r.ax = 0x4400;
    r.bx = static_cast<uint16_t>(handle);
    dos::int21(r);
    if (r.carry) return -1;
    // Bit 7 of the device word is set for a character device such as CON, clear for a disk file.
    return (r.dx & 0x80) ? 1 : 0;
}

}  // namespace dosio
