// The DOS build's file reading (its C streams over the DOS file calls, here
// over a fake of them on a host file), as the DOS programs read fonts: any
// mix of byte reads, block reads, seeks and size queries gives what the
// host's own streams give on the same file.
//
// Input: byte 0 is the length n of the operation part; bytes 1..n pick the
// operations; the rest is the file.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz/fuzz_support.h"
#include "platform/dos/libc/libc.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzInWorkDirectory("glymora-fuzz-dos-files");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t opCount = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* ops = data + 1;
    const uint8_t* content = ops + opCount;
    if (!fuzzWriteFile("font.fnt", content, size - 1 - opCount)) abort();
    DosFile* dos = dosc::fopen("font.fnt", "rb");
    FILE* host = fopen("font.fnt", "rb");
    if (!dos || !host) abort();
    for (size_t i = 0; i < opCount; ++i) {
        const uint8_t op = ops[i];
        switch (op % 4) {
            case 0:
                if (dosc::fgetc(dos) != fgetc(host)) abort();
                break;
            case 1: {
                uint8_t a[300], b[300];
                const size_t n = op % 300;
                const size_t got = dosc::fread(a, 1, n, dos);
                if (got != fread(b, 1, n, host) || memcmp(a, b, got) != 0) abort();
                break;
            }
            case 2: {
                const int whence = (op >> 2) % 3;
                const long offset = static_cast<long>(op >> 4) * (whence == 0 ? 37 : -3);
                const int dosWhence = whence == 0   ? SEEK_SET_DOS
                                      : whence == 1 ? SEEK_CUR_DOS
                                                    : SEEK_END_DOS;
                // Past the start both refuse; the DOS calls do not move then.
                const int d = dosc::fseek(dos, offset, dosWhence);
                const int h = fseek(host, offset,
                                    whence == 0   ? SEEK_SET
                                    : whence == 1 ? SEEK_CUR
                                                  : SEEK_END);
                if ((d == 0) != (h == 0)) abort();
                break;
            }
            default:
                if (dosc::ftell(dos) != ftell(host)) abort();
                break;
        }
    }
    dosc::fclose(dos);
    fclose(host);
    return 0;
}
