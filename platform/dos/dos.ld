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
/* The heap needs room for the glyph store's windows (1 KB: the rows of 64
   glyphs of 16 rows; 256 bytes of its table; the other glyphs, the table
   and the undo history lie beyond the segment, in memory from DOS) and 960
   bytes for the rest (the windows of a font Ctrl+F4 reads, 512 bytes with
   their blocks' heads; a glyph's characters while they are pasted, at most
   a few hundred), and the stack its 2.7 KB (platform/dos/start.cpp), in the
   same 64 KB as the program. */
ASSERT(__bss_end + 0x0408 + 0x0108 + 0x03C0 + 0x0AB0 <= 0xFFFC,
       "the program, its data and BSS leave too little of its 64 KB segment for the glyph store's windows (1.25 KB), the rest of the heap (960 bytes) and the stack (2.7 KB)")
