// Reading an open file whole, up to a limit: what the host reads of fonts,
// key scripts and the converter's input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/host/error.h"

namespace host {

// Reads from the file's position to its end into `bytes`. Fails once more
// than `limit` bytes have come (a device without end included), with the
// reason "larger than N MB" and more than `limit` bytes left in `bytes`, so
// that a caller can tell that case; or on a read error, with the system's
// reason. The error's `what` and `file` are for the caller, who knows the
// file, to give.
Failure readWholeFile(std::FILE* file, size_t limit, std::vector<uint8_t>* bytes);

// Whether a failed readWholeFile stopped at the limit rather than on an error.
inline bool stoppedAtLimit(const std::vector<uint8_t>& bytes, size_t limit) {
    return bytes.size() > limit;
}

}  // namespace host
