// glymconv built as a function for its harness: the program's own source
// with its main renamed.
#define main glymconvMain
#include "converter/main.cpp"
