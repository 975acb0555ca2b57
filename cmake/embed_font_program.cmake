# cmake -DIN=FONTPROG.COM -DOUT=font_program.cpp -P embed_font_program.cmake:
# the DOS font program as the bytes of a C++ array, the file rewritten only
# when they change.
file(READ ${IN} font_program_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," font_program_bytes "${font_program_hex}")
file(WRITE ${OUT}.new
     "// Generated from FONTPROG.COM; do not edit.\n#include <cstddef>\n#include <cstdint>\n"
     "extern const uint8_t fontProgram[] = {${font_program_bytes}};\n"
     "extern const size_t fontProgramBytes = sizeof fontProgram;\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
