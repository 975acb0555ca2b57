// C streams over DOS file handles: a few at a time, each with a small buffer
// that holds either bytes read ahead or bytes not yet written.
#include "platform/dos/libc/dos_io.h"
#include "platform/dos/libc/libc.h"

constexpr int fileBufferBytes = 256;

struct DosFile {
    int handle;
    bool used;
    bool text;     // every line feed is written as CR LF
    bool failed;   // a read or write has failed
    bool writing;  // the buffer holds bytes to write, else bytes read ahead
    uint16_t count;
    uint16_t next;  // reading: the next byte of the buffer
    long taken;     // bytes the DOS write calls said they wrote, in all
    uint8_t buffer[fileBufferBytes];
};

namespace dosc {

namespace {

// The programs keep one file open at a time, and a key script beside it
// while the DOS tests run them.
constexpr int maxOpenFiles = 2;
DosFile files[maxOpenFiles];

DosFile* takeSlot(int handle, bool text) {
    for (DosFile& f : files) {
        if (f.used) continue;
        f.handle = handle;
        f.used = true;
        f.text = text;
        f.failed = false;
        f.taken = 0;
        f.writing = false;
        f.count = 0;
        f.next = 0;
        return &f;
    }
    return nullptr;
}

bool flushWrites(DosFile* f) {
    if (!f->writing || f->count == 0) return !f->failed;
    const int written = dosio::write(f->handle, f->buffer, f->count);
    if (written > 0) f->taken += written;
    if (written != f->count) f->failed = true;
    f->count = 0;
    return !f->failed;
}

// Gives up bytes read ahead, moving the DOS position back to where the
// caller stands.
bool dropReadAhead(DosFile* f) {
    if (f->writing || f->next == f->count) {
        f->count = f->next = 0;
        return true;
    }
    const long back = static_cast<long>(f->count) - f->next;
    f->count = f->next = 0;
    return dosio::seek(f->handle, -back, SEEK_CUR_DOS) >= 0;
}

bool putByte(DosFile* f, uint8_t byte) {
    if (!f->writing) {
        if (!dropReadAhead(f)) return false;
        f->writing = true;
    }
    if (f->count == fileBufferBytes && !flushWrites(f)) return false;
    f->buffer[f->count++] = byte;
    return true;
}

}  // namespace

DosFile* fopen(const char* name, const char* mode) {
    const bool reading = mode[0] == 'r';
    bool text = true;
    for (const char* m = mode; *m; ++m)
        if (*m == 'b') text = false;
    if (mode[0] != 'r' && mode[0] != 'w') return nullptr;
    const bool update = strchr(mode, '+') != nullptr;
    const int handle = reading ? dosio::open(name, update ? 2 : 0) : dosio::create(name);
    if (handle < 0) return nullptr;
    DosFile* f = takeSlot(handle, text && !reading);
    if (!f) dosio::close(handle);
    return f;
}

DosFile* fdopen(int handle, bool text) {
    return takeSlot(handle, text);
}

int fclose(DosFile* f) {
    if (!f || !f->used) return EOF_DOS;
    const bool flushed = flushWrites(f);
    const bool closed = dosio::close(f->handle) == 0;
    f->used = false;
    return flushed && closed ? 0 : EOF_DOS;
}

int fgetc(DosFile* f) {
    if (f->writing) {
        if (!flushWrites(f)) return EOF_DOS;
        f->writing = false;
    }
    if (f->next == f->count) {
        const int got = dosio::read(f->handle, f->buffer, fileBufferBytes);
        f->next = 0;
        f->count = 0;
        if (got < 0) f->failed = true;
        if (got <= 0) return EOF_DOS;
        f->count = static_cast<uint16_t>(got);
    }
    return f->buffer[f->next++];
}

size_t fread(void* data, size_t size, size_t count, DosFile* f) {
    uint8_t* out = static_cast<uint8_t*>(data);
    size_t items = 0;
    for (; items < count; ++items)
        for (size_t i = 0; i < size; ++i) {
            const int byte = fgetc(f);
            if (byte == EOF_DOS) return items;
            *out++ = static_cast<uint8_t>(byte);
        }
    return items;
}

size_t fwrite(const void* data, size_t size, size_t count, DosFile* f) {
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t items = 0;
    for (; items < count; ++items)
        for (size_t i = 0; i < size; ++i) {
            const uint8_t byte = *in++;
            if (f->text && byte == '\n' && !putByte(f, '\r')) return items;
            if (!putByte(f, byte)) return items;
        }
    return items;
}

int fputs(const char* text, DosFile* f) {
    const size_t length = strlen(text);
    return fwrite(text, 1, length, f) == length ? 0 : EOF_DOS;
}

int fflush(DosFile* f) {
    return flushWrites(f) ? 0 : EOF_DOS;
}

int fseek(DosFile* f, long offset, int whence) {
    if (!flushWrites(f)) return -1;
    if (whence == SEEK_CUR_DOS && !f->writing) offset -= static_cast<long>(f->count) - f->next;
    // A refused seek leaves the DOS position, and so the bytes read ahead, as they were.
    if (dosio::seek(f->handle, offset, static_cast<uint8_t>(whence)) < 0) return -1;
    f->count = f->next = 0;
    f->writing = false;
    return 0;
}

long bytesTaken(DosFile* f) {
    return f->taken;
}

long ftell(DosFile* f) {
    const long position = dosio::seek(f->handle, 0, SEEK_CUR_DOS);
    if (position < 0) return -1;
    if (f->writing) return position + f->count;
    return position - (static_cast<long>(f->count) - f->next);
}

int ferror(DosFile* f) {
    return f->failed ? 1 : 0;
}

int fileno(DosFile* f) {
    return f->handle;
}

int remove(const char* name) {
    return dosio::remove(name) == 0 ? 0 : -1;
}

int rename(const char* from, const char* to) {
    return dosio::rename(from, to) == 0 ? 0 : -1;
}

}  // namespace dosc
