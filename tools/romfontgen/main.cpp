// Placeholder generator: empty ROM font tables until the real one is written.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* out = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (!out) return 2;
    FILE* f = std::fopen(out, "w");
    if (!f) return 1;
    std::fprintf(f, "#include \"platform/host/rom_fonts.h\"\nnamespace host {\n"
                    "const uint8_t romFont8x8[256 * 8] = {};\n"
                    "const uint8_t romFont8x14[256 * 14] = {};\n"
                    "const uint8_t romFont8x16[256 * 16] = {};\n}\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
