// glymconv's command line and its reading of what a file holds: any options,
// an input of any content under a name of any format (or none, so that the
// content decides), an output of any format, a DOS font program included. It
// ends with 0, 1 or 2; on 0 the output is there (a font program holding a
// whole font image: its height, then 256 glyphs of that many rows, and
// nothing after them), and nothing else is ever left in the folder.
//
// Input: byte 0 picks the options, byte 1 the input's name and the output,
// byte 2 the --height; the rest is the input file (held in memory). With
// both --cp437 and --first-256 picked (a usage error), the input goes with
// --into into itself as XBIN art, written to an .xb output.
#include <stdint.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

int glymconvMain(int argc, char** argv);

namespace {

const char* const inputs[] = {"font.fnt", "font.psf", "font.bdf", "font.png",
                              "font.f08", "font.raw", "font"};
const char* const outputs[] = {"out.fnt", "out.psf", "out.psf.gz", "out.bdf", "out.png",
                               "out.c",   "out.f14", "out.raw",    "-",       "OUT.COM"};

// A font program as glymconv writes it: the program up to its font image's
// head, the height (1 to 32) in the head, then 256 glyphs of that many rows.
bool wellFormedFontProgram(const char* name) {
    std::ifstream in(name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const size_t image = bytes.find("GLYMFONT");
    if (image == std::string::npos || image + 16 > bytes.size()) return false;
    const size_t height = static_cast<uint8_t>(bytes[image + 8]);
    return height >= 1 && height <= 32 && bytes.size() == image + 16 + 256 * height;
}
const char* const formats[] = {"fnt", "psf", "bdf", "png", "raw", "c", "tga"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzInWorkDirectory("glymora-fuzz-glymconv");
    fuzzSilenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t options = data[0], names = data[1], height = data[2];
    const char* input = inputs[names % std::size(inputs)];
    const bool into = (options & 0x06) == 0x06;
    const char* output =
        into ? "out.xb" : outputs[(names / std::size(inputs)) % std::size(outputs)];
    fuzzSetMemoryFile(data + 3, size - 3, input);
    std::vector<std::string> args = {"glymconv"};
    const std::string heightText = std::to_string(height % 40);
    if (options & 0x01) args.push_back("--psf1");
    if (into) {
        args.insert(args.end(), {"--into", input});
    } else {
        if (options & 0x02) args.push_back("--cp437");
        if (options & 0x04) args.push_back("--first-256");
    }
    if (options & 0x08) args.insert(args.end(), {"--height", heightText});
    if (options & 0x10) args.insert(args.end(), {"--from", formats[height % std::size(formats)]});
    if (options & 0x20)
        args.insert(args.end(), {"--to", formats[(height / 7) % std::size(formats)]});
    if (options & 0x40) args.insert(args.end(), {"--table-from", input});
    const bool info = options & 0x80;
    if (info) args.push_back("--info");
    args.push_back(input);
    if (!info) args.push_back(output);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = glymconvMain(static_cast<int>(args.size()), argv.data());
    if (status < 0 || status > 2) abort();
    const bool toFile = !info && std::string(output) != "-";
    std::error_code ec;
    const bool written = std::filesystem::exists(output, ec);
    if (status == 0 && toFile && !written) abort();
    if (status != 0 && written) abort();
    if (status == 0 && toFile && std::string(output) == "OUT.COM" && !wellFormedFontProgram(output))
        abort();
    // Nothing but the output: no temporary file stays.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename() != output) abort();
        std::filesystem::remove(entry.path(), ec);
    }
    return 0;
}
