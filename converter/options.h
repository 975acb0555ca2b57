// glymconv's command line: what it asks for, read into Options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"

namespace converter {

struct Options {
    std::optional<fontformats::Format> from, to;
    int height = 0;
    bool psf1 = false;
    bool info = false;
    std::optional<fontformats::Cp437Way> cp437;
    std::string tableFrom;
    std::string into;  // the XBIN art a font goes into
    // An outline font's making: its character set, and the pixel size and
    // the baseline (rows above it) where they are not chosen (0).
    std::optional<fontformats::Charset> charset;
    int pixelSize = 0;
    int baseline = 0;
    std::vector<std::string> files;
};

// Reads the command line into `options`; an exit status when the run ends
// here (--help, --version, or a usage error, said on standard error).
std::optional<int> parse(int argc, char** argv, Options& options);

}  // namespace converter
