# Toolchain for the DOS programs: clang's 16-bit i386 code (386 or later),
# freestanding, linked by ld.lld into one 64 KB segment at offset 100h. The
# first three arguments of a call go in registers: smaller, quicker calls.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET i386-unknown-none)
set(CMAKE_CXX_COMPILER_TARGET i386-unknown-none)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(GLYM_DOS_FLAGS "-m16 -march=i386 -ffreestanding -fno-pic -fno-asynchronous-unwind-tables \
-ffunction-sections -fdata-sections -nostdlib -nostdlibinc -mregparm=3")
set(CMAKE_C_FLAGS_INIT "${GLYM_DOS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${GLYM_DOS_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
# Optimised across the files at the link, which keeps about 4 KB more of the
# segment for the glyph store and the stack.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto" CACHE STRING "Size matters in a 64 KB segment")
set(CMAKE_C_FLAGS_RELEASE "-Oz -flto" CACHE STRING "Size matters in a 64 KB segment")
find_program(GLYM_LLD ld.lld REQUIRED)
find_program(GLYM_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14 REQUIRED)
set(CMAKE_CXX_LINK_EXECUTABLE
    "${GLYM_LLD} -T ${CMAKE_CURRENT_LIST_DIR}/../platform/dos/dos.ld --gc-sections <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
