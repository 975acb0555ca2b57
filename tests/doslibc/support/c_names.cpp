// The DOS build's stream calls under the names that the DOS file layer is
// compiled to call on the host (dos_layer/dos_names.h), as
// platform/dos/libc/exports.cpp gives them their C names in the DOS build.
#include <stdarg.h>
#include <stddef.h>

#include "platform/dos/libc/libc.h"

extern "C" {

DosFile* glym_dos_fopen(const char* name, const char* mode) {
    return dosc::fopen(name, mode);
}
size_t glym_dos_fread(void* data, size_t size, size_t count, DosFile* file) {
    return dosc::fread(data, size, count, file);
}
int glym_dos_fflush(DosFile* file) {
    return dosc::fflush(file);
}
int glym_dos_fclose(DosFile* file) {
    return dosc::fclose(file);
}
int glym_dos_fileno(DosFile* file) {
    return dosc::fileno(file);
}
size_t glym_dos_fwrite(const void* data, size_t size, size_t count, DosFile* file) {
    return dosc::fwrite(data, size, count, file);
}
int glym_dos_snprintf(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = dosc::vsnprintf(out, size, format, args);
    va_end(args);
    return length;
}

}  // extern "C"
