/* A .COM program: one segment, loaded at offset 100h, code first. */
ENTRY(_start)
SECTIONS {
  . = 0x100;
  /* The resident loader's handler and font (platform/dos/resident.cpp) come
     next, so that they are all a resident program keeps. */
  .text : { *(.text.start) *(.text.resident) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  /* A font program's font image (tools/fontprog) comes last, so that the
     file can end with the rows its font takes. */
  .data : { *(.data .data.*) *(.fontimage) }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) }
}
/* The heap needs room for the glyph store of 256 glyphs of 16 rows (the
   undo history lies beyond the segment, in memory from DOS), and the stack
   its 3 KB, in the same 64 KB as the program. */
ASSERT(__bss_end + 0x1040 + 0x0C00 <= 0xFFFC,
       "the program, its data and BSS leave too little of its 64 KB segment for the glyph store (4 KB) and the stack (3 KB)")
