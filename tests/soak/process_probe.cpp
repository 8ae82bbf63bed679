// process_probe - prints what Windows itself reports about the running processes of one image
// name: handle count, thread count and working set, one line per process. tools/soak samples
// the saver with it every minute.
//   process_probe.exe <image name>      e.g. process_probe.exe Starvane.scr
// Output: "pid=<n> handles=<n> threads=<n> working_set=<bytes> handle_count_api=<n>"; the
// first three come from the system's process list (NtQuerySystemInformation), the last from
// GetProcessHandleCount on the process (-1 when it cannot be opened). Exit code 1 when no
// process has the name.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cwchar>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: process_probe <image name>\n");
    return 2;
  }
  const wchar_t* wanted = argv[1];
  // The list's size changes between calls: grow the buffer until it fits.
  std::vector<unsigned char> buffer(1 << 16);
  NTSTATUS status;
  for (;;) {
    ULONG needed = 0;
    status = NtQuerySystemInformation(SystemProcessInformation, buffer.data(),
                                      static_cast<ULONG>(buffer.size()), &needed);
    if (status != static_cast<NTSTATUS>(0xC0000004L)) break;  // STATUS_INFO_LENGTH_MISMATCH
    buffer.resize(needed > buffer.size() ? needed + 4096 : buffer.size() * 2);
  }
  if (status != 0) {
    std::fprintf(stderr, "process_probe: NtQuerySystemInformation failed (0x%08lx)\n",
                 static_cast<unsigned long>(status));
    return 3;
  }
  int found = 0;
  size_t offset = 0;
  for (;;) {
    const auto* info = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
    const size_t nameChars = info->ImageName.Length / sizeof(wchar_t);
    if (info->ImageName.Buffer != nullptr && nameChars == std::wcslen(wanted) &&
        _wcsnicmp(info->ImageName.Buffer, wanted, nameChars) == 0) {
      const DWORD pid = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(info->UniqueProcessId));
      long apiCount = -1;
      if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
        DWORD count = 0;
        if (GetProcessHandleCount(process, &count)) apiCount = static_cast<long>(count);
        CloseHandle(process);
      }
      std::printf("pid=%lu handles=%lu threads=%lu working_set=%llu handle_count_api=%ld\n",
                  static_cast<unsigned long>(pid), static_cast<unsigned long>(info->HandleCount),
                  static_cast<unsigned long>(info->NumberOfThreads),
                  static_cast<unsigned long long>(info->VirtualMemoryCounters.WorkingSetSize),
                  apiCount);
      ++found;
    }
    if (info->NextEntryOffset == 0) break;
    offset += info->NextEntryOffset;
  }
  return found > 0 ? 0 : 1;
}
