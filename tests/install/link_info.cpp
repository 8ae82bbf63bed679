// sv_link_info <file.lnk>: prints a shell link's target and its arguments, one per line in UTF-8,
// as the shell reads them (a target in any script). Exit code 0 when the link was read.
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <stdio.h>

namespace {

void PrintUtf8Line(const wchar_t* text) {
  char utf8[4 * MAX_PATH] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  printf("%s\n", utf8);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  if (FAILED(CoInitialize(nullptr))) return 1;
  int result = 1;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t target[MAX_PATH] = {}, args[MAX_PATH] = {};
      if (SUCCEEDED(file->Load(argv[1], STGM_READ)) &&
          SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
          SUCCEEDED(link->GetArguments(args, MAX_PATH))) {
        PrintUtf8Line(target);
        PrintUtf8Line(args);
        result = 0;
      }
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return result;
}
