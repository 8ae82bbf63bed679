// Stands in for a web browser in the dialog tests: registered as the program that opens ".htm"
// files, it writes the command line it was started with, and the arguments Windows splits it
// into, to the file named by SV_PAGE_RECORD.
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <stdlib.h>

int main() {
  const char* path = getenv("SV_PAGE_RECORD");
  if (!path) return 1;
  FILE* out = fopen(path, "w");
  if (!out) return 1;
  fprintf(out, "command=%ls\n", GetCommandLineW());
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  fprintf(out, "argc=%d\n", argc);
  for (int i = 1; i < argc; ++i) fprintf(out, "arg%d=%ls\n", i, argv[i]);
  fclose(out);
  return 0;
}
