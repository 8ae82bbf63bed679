// Every binary we ship, and the installer, carries the product's version resource from the one
// version number of the build; the saver and the installer carry the product icon at every size,
// and each size draws.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sv_driver.h"

namespace {

using svtest::DistDir;

// Maps an absolute Unix path from the build to the Z: drive, which Wine maps to the Unix root by
// default: "/out/setup.exe" becomes "Z:\out\setup.exe". A relative path would come out relative to
// the current folder of Z:.
std::string FromBuild(const char* unixPath) {
  std::string p = "Z:";
  for (const char* c = unixPath; *c; ++c) p += (*c == '/') ? '\\' : *c;
  return p;
}

// Our binaries in the install folder: everything runnable except the compiler's runtime.
std::vector<std::string> OurBinaries() {
  std::vector<std::string> found;
  // The last pattern is loose because plug-ins end in .dii, not only .dll.
  for (const char* pattern : {"\\*.scr", "\\*.ssp", "\\*.dll", "\\PlugIns\\*.d*"}) {
    const std::string wildcard = DistDir() + pattern;
    // The search returns bare file names, so the folder is cut from the pattern to build full
    // paths.
    const std::string folder = wildcard.substr(0, wildcard.find_last_of('\\'));
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA(wildcard.c_str(), &f);
    // A pattern that matches nothing is skipped here; the caller's minimum count notices missing
    // files.
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      const std::string name = f.cFileName;
      if (name.rfind("lib", 0) == 0) continue;  // libstdc++-6.dll and friends
      found.push_back(folder + "\\" + name);
    } while (FindNextFileA(h, &f));
    FindClose(h);
  }
  return found;
}

struct VersionInfo {
  // Set only once the fixed block and the translation were both found. A missing string leaves its
  // field empty and does not clear this.
  bool read = false;
  DWORD fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
  std::string productName, companyName, fileVersion, productVersion;
};

VersionInfo ReadVersion(const std::string& path) {
  VersionInfo v;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return v;
  // The pointers that VerQueryValueA hands out below point into this buffer, so it must outlive
  // them; the strings are copied out.
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return v;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
      length < sizeof(VS_FIXEDFILEINFO))
    return v;
  v.fileMS = fixed->dwFileVersionMS;
  v.fileLS = fixed->dwFileVersionLS;
  v.productMS = fixed->dwProductVersionMS;
  v.productLS = fixed->dwProductVersionLS;
  WORD* translation = nullptr;
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < 4)
    return v;
  char block[64];
  // Strings are filed under language and code page, four hex digits each: 0x0409 and 0x04b0 give
  // "\StringFileInfo\040904b0\". Only the first translation is read.
  snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  auto text = [&](const char* name) {
    char* value = nullptr;
    UINT n = 0;
    const std::string query = std::string(block) + name;
    if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &n) || !n)
      return std::string();
    return std::string(value);
  };
  v.productName = text("ProductName");
  v.companyName = text("CompanyName");
  v.fileVersion = text("FileVersion");
  v.productVersion = text("ProductVersion");
  v.read = true;
  return v;
}

void ExpectProductVersion(const std::string& path) {
  SCOPED_TRACE(path);
  const VersionInfo v = ReadVersion(path);
  // Ends this helper only, so the caller still goes on to the next binary.
  ASSERT_TRUE(v.read) << "no version resource";
  EXPECT_EQ(v.productName, "Starvane");
  EXPECT_EQ(v.companyName, "Korvath");
  EXPECT_EQ(v.fileVersion, SV_VERSION);
  EXPECT_EQ(v.productVersion, SV_VERSION);
  // Two 16-bit parts per DWORD: version 1.2.3 gives ms 0x00010002 and ls 0x00030000, so the fourth
  // part must be zero.
  const DWORD ms = (SV_VERSION_MAJOR << 16) | SV_VERSION_MINOR, ls = SV_VERSION_PATCH << 16;
  EXPECT_EQ(v.fileMS, ms);
  EXPECT_EQ(v.fileLS, ls);
  EXPECT_EQ(v.productMS, ms);
  EXPECT_EQ(v.productLS, ls);
}

// Stops at the first group. An integer name is a plain value and can be kept after the
// enumeration; a string name gives null, which the caller reports as no icon.
BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR out) {
  *reinterpret_cast<LPSTR*>(out) = IS_INTRESOURCE(name) ? name : nullptr;
  return FALSE;
}

#pragma pack(push, 2)
// Must match the 14 bytes of the resource entry. Default alignment would pad it to 16 and every
// entry after the first would be misread.
struct GroupIconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// The sizes that the first icon group lists, and whether each of them draws: the star's centre
// bright, the corner (outside the disc) left as it was.
void ExpectProductIcon(const std::string& path) {
  SCOPED_TRACE(path);
  // Mapped as data, so no code of the saver or installer runs.
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  LPSTR group = nullptr;
  EnumResourceNamesA(module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&group));
  ASSERT_NE(group, nullptr) << "no icon";
  HRSRC res = FindResourceA(module, group, RT_GROUP_ICON);
  ASSERT_NE(res, nullptr);
  const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  ASSERT_NE(dir, nullptr);
  // The group header is three WORDs: the count is at byte 4 and the entries start at byte 6.
  const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
  const GroupIconEntry* entries = reinterpret_cast<const GroupIconEntry*>(dir + 6);
  std::set<int> sizes;
  // A width byte cannot hold 256, so 0 stands for it. The set merges entries that differ only in
  // colour depth.
  for (WORD i = 0; i < count; ++i) sizes.insert(entries[i].width ? entries[i].width : 256);
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));

  for (int size : sizes) {
    SCOPED_TRACE(size);
    HICON icon = static_cast<HICON>(LoadImageA(module, group, IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size;
    // Negative height makes the rows run top-down, so px[0] is the top left corner.
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(target, nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    memset(bits, 0x40, static_cast<size_t>(size) * size * 4);  // grey background
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
    // GDI may batch drawing; flush before reading the bitmap's memory directly.
    GdiFlush();
    const BYTE* px = static_cast<const BYTE*>(bits);
    // Four bytes per pixel in blue, green, red order. For size 16 this is row 8, column 8: byte (8
    // * 16 + 8) * 4 = 544.
    const BYTE* centre = px + (static_cast<size_t>(size / 2) * size + size / 2) * 4;
    EXPECT_GT(centre[0], 200) << "centre blue";
    EXPECT_GT(centre[2], 180) << "centre red";
    EXPECT_EQ(px[0], 0x40) << "corner is transparent";
    EXPECT_EQ(px[2], 0x40);
    // The bitmap must leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    DestroyIcon(icon);
  }
  FreeLibrary(module);
}

TEST(ProductFiles, EveryBinaryCarriesTheProductVersion) {
  const auto binaries = OurBinaries();
  // The saver, the scene, the engine, the container, the audio library, three plug-ins.
  ASSERT_GE(binaries.size(), 8u);
  for (const std::string& path : binaries) ExpectProductVersion(path);
  // The installer lies outside the install folder, so the search above does not find it.
  ExpectProductVersion(FromBuild(SV_SETUP_EXE));
}

TEST(ProductFiles, SaverAndInstallerCarryTheIcon) {
  ExpectProductIcon(DistDir() + "\\Starvane.scr");
  ExpectProductIcon(FromBuild(SV_SETUP_EXE));
}

}  // namespace
