// gzip packing and unpacking through zlib, with a limit on what unpacking may
// produce so that a small hostile file cannot fill the memory.
#include <zlib.h>

#include "fontfile/formats/font.h"

namespace fontformats {

// Returns an empty string on success, otherwise the error text, and out is left empty after a
// failure. out is cleared before the input is read, so packed must not view out's own storage.
std::string gunzip(std::span<const uint8_t> packed, std::vector<uint8_t>& out) {
    out.clear();
    z_stream z{};
    // 16 + window bits: a gzip wrapper, not a bare zlib stream.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return "cannot unpack gzip";
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    uint8_t chunk[16384];
    int status = Z_OK;
    std::string error;
    while (status != Z_STREAM_END) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // The output chunk is fresh on each pass, so Z_BUF_ERROR means the input, empty or cut
        // short, ran out before the stream's end.
        if (status != Z_OK && status != Z_STREAM_END) {
            error = status == Z_BUF_ERROR ? "gzip data ends early" : "gzip data is damaged";
            break;
        }
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // Tested after each chunk, so out can pass the limit by at most 16384 bytes before
        // unpacking stops.
        if (out.size() > maxInputBytes) {
            error = "unpacks to more than " + std::to_string(maxInputBytes / (1024 * 1024)) +
                    " MB; no font is that large";
            break;
        }
    }
    inflateEnd(&z);
    if (!error.empty()) out.clear();
    return error;
}

std::string gzip(std::span<const uint8_t> plain, std::vector<uint8_t>& out) {
    out.clear();
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return "cannot pack gzip";
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    // deflateBound needs the settings made by deflateInit2 and gives the worst packed size for
    // them, so a single deflate call with Z_FINISH has room to complete.
    out.resize(deflateBound(&z, static_cast<uLong>(plain.size())));
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
        out.clear();
        return "cannot pack gzip";
    }
    return "";
}

}  // namespace fontformats
