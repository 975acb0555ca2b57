// Reading an open file whole, up to a limit: what the host reads of fonts,
// key scripts and the converter's input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace host {

enum class WholeFile { read, tooLarge, failed };

// Reads from the file's position to its end into `bytes`; stops with
// tooLarge once more than `limit` bytes have come (a device without end
// included), with failed on a read error (errno tells).
WholeFile readWholeFile(std::FILE* file, size_t limit, std::vector<uint8_t>* bytes);

}  // namespace host
