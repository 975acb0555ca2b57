// No resident programs on the host: the loader's /R and /U are DOS options.
#include "platform/dos.h"

bool residentAvailable() {
    return false;
}

uint16_t residentParagraphs(uint8_t) {
    return 0;
}

ResidentStay stayResident(const uint8_t*, uint8_t, const char*) {
    return residentTooSmall;
}

bool residentHasRoom(uint8_t) {
    return false;
}

ResidentRemoval removeResident() {
    return residentNotThere;
}
