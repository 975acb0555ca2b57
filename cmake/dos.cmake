# The DOS programs GLYMORA.COM and GLYMLOAD.COM (and ROMDUMP.COM, DRAWCHK.COM
# and BRKSTATE.COM, which the DOS tests use), from the same core as the host
# programs with the platform/dos layer and its small C library.
set(CMAKE_CXX_STANDARD 20)
add_library(dos_flags INTERFACE)
target_compile_options(dos_flags INTERFACE -Wall -Wextra)
target_include_directories(dos_flags INTERFACE ${CMAKE_SOURCE_DIR}
                                               ${CMAKE_SOURCE_DIR}/platform/dos/include)

file(GLOB DOS_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/dos/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/dos/libc/*.cpp)
add_library(dos_platform STATIC ${DOS_PLATFORM_SOURCES})
target_link_libraries(dos_platform PUBLIC dos_flags)

file(GLOB TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/text/*.cpp)
file(GLOB FONTFILE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fontfile/*.cpp)
file(GLOB EDITOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/editor/*.cpp)
file(GLOB LOADER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/loader/*.cpp)
file(GLOB TEST_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/testpage/*.cpp)

function(glym_dos_program name)
  add_executable(${name}.elf ${ARGN} ${FONTFILE_SOURCES} ${TEXT_SOURCES})
  target_link_libraries(${name}.elf PRIVATE dos_flags dos_platform)
  set_target_properties(${name}.elf PROPERTIES LINK_DEPENDS
                        ${CMAKE_SOURCE_DIR}/platform/dos/dos.ld)
  add_custom_command(TARGET ${name}.elf POST_BUILD
    COMMAND ${GLYM_OBJCOPY} -O binary ${name}.elf ${name}.COM
    COMMAND ${CMAKE_COMMAND} -E echo "${name}.COM: built"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    BYPRODUCTS ${CMAKE_BINARY_DIR}/${name}.COM)
endfunction()

# The editor's console fonts go through GLYMPSF.COM, which reads and writes them.
glym_dos_program(GLYMORA ${EDITOR_SOURCES} ${TEST_PAGE_SOURCES}
                 ${CMAKE_SOURCE_DIR}/platform/dos/psf/psf_companion.cpp)
glym_dos_program(GLYMPSF ${CMAKE_SOURCE_DIR}/tools/glympsf/main.cpp)
# The loader reads console fonts too.
glym_dos_program(GLYMLOAD ${LOADER_SOURCES} ${TEST_PAGE_SOURCES}
                 ${CMAKE_SOURCE_DIR}/platform/dos/psf/psf_reading.cpp)
glym_dos_program(ROMDUMP ${CMAKE_SOURCE_DIR}/tools/romdump/main.cpp)
glym_dos_program(DRAWCHK ${CMAKE_SOURCE_DIR}/tests/dos/drawcheck/main.cpp)
glym_dos_program(BRKSTATE ${CMAKE_SOURCE_DIR}/tests/dos/breakstate/main.cpp)
glym_dos_program(MODESET ${CMAKE_SOURCE_DIR}/tests/dos/modeset/main.cpp)
glym_dos_program(HOOK10 ${CMAKE_SOURCE_DIR}/tests/dos/hook10/main.cpp)
glym_dos_program(MOUSECHK ${CMAKE_SOURCE_DIR}/tests/dos/mousecheck/main.cpp)
# The font program that glymconv fills with a font (shipped as
# converter/FONTPROG.COM).
glym_dos_program(FONTPROG ${CMAKE_SOURCE_DIR}/tools/fontprog/main.cpp)

# The panel redraw's benchmark: the editor without its program entry.
set(EDITOR_PARTS ${EDITOR_SOURCES})
list(FILTER EDITOR_PARTS EXCLUDE REGEX "editor/main\\.cpp$")
glym_dos_program(PANELBEN ${EDITOR_PARTS} ${TEST_PAGE_SOURCES}
                 ${CMAKE_SOURCE_DIR}/tools/dosbench/main.cpp)
# Its limit: the same pixels written as straight as they go.
glym_dos_program(DOSREF ${CMAKE_SOURCE_DIR}/tools/dosbench/reference.cpp)
