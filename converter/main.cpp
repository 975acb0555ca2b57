// glymconv: converts fonts between the editor's font file and the formats of
// the Linux console, X, image editors and ROM dumps.
#include <optional>

#include "converter/conversion.h"
#include "converter/options.h"

int main(int argc, char** argv) {
    converter::Options options;
    if (std::optional<int> end = converter::parse(argc, argv, options)) return *end;
    return converter::run(options);
}
