// kvrun: the program's entry point hands the process to program entry.
#include "runtime/Win32/ProgramEntry.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
