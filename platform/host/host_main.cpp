// Placeholder until the host start-up is written.
#include "platform/program.h"

int main(int argc, char** argv) { return programMain(argc, argv); }
