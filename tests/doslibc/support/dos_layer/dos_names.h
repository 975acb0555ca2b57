// Read before every source of dos_files_host (CMakeLists.txt): the names that
// the DOS build's file layer is compiled under on the host, so that it stands
// beside the host's own file layer and C library in one test program. Its
// stream calls go to the DOS library (tests/doslibc/support/c_names.cpp).
#pragma once

#define fopen glym_dos_fopen
#define fread glym_dos_fread
#define fflush glym_dos_fflush
#define fclose glym_dos_fclose
#define fileno glym_dos_fileno
#define fwrite glym_dos_fwrite
#define snprintf glym_dos_snprintf

#define systemFileName dosLayerSystemFileName
#define openFileForReading dosLayerOpenFileForReading
#define typedFileName dosLayerTypedFileName
#define findCompletions dosLayerFindCompletions
#define findSaveTarget dosLayerFindSaveTarget
#define createTempFile dosLayerCreateTempFile
#define commitTempFile dosLayerCommitTempFile
#define discardTempFile dosLayerDiscardTempFile
#define readForeignFont dosLayerReadForeignFont
#define foreignFontBytes dosLayerForeignFontBytes
#define foreignFontPart dosLayerForeignFontPart
#define readDosPsf dosLayerReadDosPsf
#define writeDosPsf dosLayerWriteDosPsf
#define dosPsfPart dosLayerDosPsfPart
#define reportFileError dosLayerReportFileError
#define reportFileSaved dosLayerReportFileSaved
#define offerWholeFont dosLayerOfferWholeFont
