// The saver loads its scene module and everything that the module and the plug-ins import from
// the install folder (and the system) only: copies of those libraries planted beside the saver
// program or in the folder it is started from are never loaded. An install-folder value that is
// no usable folder loads nothing, not even a module planted in the root of the current drive.
#include <windows.h>
#include <psapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sv_driver.h"

namespace {

using namespace svtest;

const char kRoot[] = "C:\\svtest\\dllsearch";
const DWORD kWait = 30000;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return tolower(c); });
  return s;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return Lower(s).rfind(Lower(prefix), 0) == 0;
}

// Full paths of the modules loaded in the process.
std::vector<std::string> LoadedModules(HANDLE process) {
  HMODULE modules[512];
  DWORD bytes = 0;
  std::vector<std::string> paths;
  if (!EnumProcessModulesEx(process, modules, sizeof modules, &bytes, LIST_MODULES_ALL))
    return paths;
  for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
    char path[MAX_PATH] = {};
    if (GetModuleFileNameExA(process, modules[i], path, MAX_PATH)) paths.push_back(path);
  }
  return paths;
}

std::string ModuleNamed(const std::vector<std::string>& modules, const std::string& name) {
  for (const std::string& m : modules)
    if (Lower(m.substr(m.find_last_of('\\') + 1)) == Lower(name)) return m;
  return "";
}

// Copies of every library of the install folder, the plug-ins' too.
void PlantLibraries(const std::string& folder) {
  SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
  for (const char* name : {"VELO.dll", "KorPlugInC.dll", "bass.dll", "libstdc++-6.dll",
                           "libgcc_s_seh-1.dll", "libwinpthread-1.dll", "SVan.ssp"})
    ASSERT_TRUE(CopyFileA((DistDir() + "\\" + name).c_str(), (folder + "\\" + name).c_str(), FALSE))
        << name;
}

// The install-folder value as it was before the test (other tests of the prefix rely on it),
// put back afterwards.
class DllSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD size = 0;
    if (RegQueryValueExA(key, nullptr, nullptr, &savedType_, nullptr, &size) == ERROR_SUCCESS) {
      saved_.resize(size);
      hadValue_ = RegQueryValueExA(key, nullptr, nullptr, &savedType_,
                                   reinterpret_cast<BYTE*>(&saved_[0]), &size) == ERROR_SUCCESS;
      saved_.resize(size);
    }
    RegCloseKey(key);
  }
  void TearDown() override {
    if (!hadValue_) {
      DeleteInstallFolderValue();
      return;
    }
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return;
    RegSetValueExA(key, nullptr, 0, savedType_, reinterpret_cast<const BYTE*>(saved_.data()),
                   static_cast<DWORD>(saved_.size()));
    RegCloseKey(key);
  }
  static constexpr const char* kProductKey = "Software\\Korvath\\Starvane Nimbus";
  bool hadValue_ = false;
  DWORD savedType_ = REG_SZ;
  std::string saved_;
};

TEST_F(DllSearch, PlantedLibrariesBesideTheSaverOrInTheCurrentFolderAreNotLoaded) {
  const std::string root = kRoot, install = root + "\\install", beside = root + "\\beside",
                    current = root + "\\current";
  RemoveTree(root);
  SHCreateDirectoryExA(nullptr, install.c_str(), nullptr);
  ASSERT_TRUE(CopyTree(DistDir(), install));
  PlantLibraries(beside);
  PlantLibraries(current);
  ASSERT_TRUE(CopyFileA((DistDir() + "\\Starvane.scr").c_str(), (beside + "\\Starvane.scr").c_str(),
                        FALSE));
  SetInstallFolder(install);
  ClearSettings();

  Process saver;
  ASSERT_TRUE(Launch(beside + "\\Starvane.scr", "/s", saver, current));
  // The image plug-ins are attached in the scene's start-up, after everything else is loaded.
  std::vector<std::string> modules;
  const DWORD end = GetTickCount() + kWait;
  while (GetTickCount() < end && saver.Running()) {
    modules = LoadedModules(saver.handle);
    if (!ModuleNamed(modules, "ImageWIC.dii").empty()) break;
    Pump(100);
  }
  Pump(500);
  modules = LoadedModules(saver.handle);
  ASSERT_FALSE(ModuleNamed(modules, "ImageWIC.dii").empty()) << "the scene did not start";
  for (const char* name : {"SVan.ssp", "VELO.dll", "KorPlugInC.dll", "bass.dll", "libstdc++-6.dll",
                           "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}) {
    const std::string path = ModuleNamed(modules, name);
    EXPECT_TRUE(StartsWith(path, install + "\\")) << name << " loaded from " << path;
  }
  for (const std::string& m : modules) {
    EXPECT_FALSE(StartsWith(m, current + "\\")) << m;
    if (!StartsWith(m, beside + "\\Starvane.scr")) {
      EXPECT_FALSE(StartsWith(m, beside + "\\")) << m;
    }
  }

  HWND w = WaitForWindow(saver.pid, "Starvane RM", "Starvane RM", kWait);
  ASSERT_NE(w, nullptr);
  PostMessageA(w, WM_KEYDOWN, VK_SPACE, 0);
  int code = 1;
  EXPECT_TRUE(WaitExit(saver, kWait, &code));
  EXPECT_EQ(code, 0);
  RemoveTree(root);
}

struct FolderValue {
  const char* what;
  DWORD type;
  std::string data;  // bytes as stored (a terminating zero only where it is part of them)
};

TEST_F(DllSearch, InstallFolderValuesThatAreNoFolderLoadNothing) {
  const std::string root = kRoot, host = root + "\\host";
  const std::string planted = "C:\\SVan.ssp", plantedLog = "C:\\calls.log";
  RemoveTree(root);
  MakeInstallFolder(host, "");
  DeleteFileA(plantedLog.c_str());
  // A module in the root of the drive the saver is started on: found through "\SVan.ssp".
  ASSERT_TRUE(
      CopyFileA((TestBinDir() + "\\scenes\\scene_recording.ssp").c_str(), planted.c_str(), FALSE));

  const std::string longFolder = "C:\\" + std::string(298, 'x');  // 301 characters
  const std::string fitsAlone = "C:\\" + std::string(252, 'x');   // + "\SVan.ssp" does not
  const std::string unterminated = "C:\\svtest\\" + std::string(250, 'x');  // 260 bytes, no zero
  const DWORD seven = 7;
  const FolderValue cases[] = {
      {"empty", REG_SZ, std::string(1, '\0')},
      {"301 characters", REG_SZ, longFolder + '\0'},
      {"folder fits, module path does not", REG_SZ, fitsAlone + '\0'},
      {"260 bytes without a terminating zero", REG_SZ, unterminated},
      {"a number", REG_DWORD, std::string(reinterpret_cast<const char*>(&seven), 4)},
  };
  ASSERT_EQ(unterminated.size(), 260u);
  for (const FolderValue& c : cases) {
    SCOPED_TRACE(c.what);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                             static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);

    Process saver;
    ASSERT_TRUE(Launch(host + "\\Starvane.scr", "/s", saver, "C:\\"));
    MessageBoxInfo box;
    ASSERT_TRUE(WaitForMessageBox(saver.pid, "ERROR!", kWait, &box));
    EXPECT_EQ(box.text, "[-1] No module!");
    DismissMessageBox(box.window);
    int code = 0;
    EXPECT_TRUE(WaitExit(saver, kWait, &code));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(GetFileAttributesA(plantedLog.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the planted module ran";
    DeleteFileA(plantedLog.c_str());
  }
  DeleteFileA(planted.c_str());
  RemoveTree(root);
}

}  // namespace
