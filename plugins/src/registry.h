// registry.h - the one design behind CKorPIC_IPI, CKorPIC_IPE and CKorPIC_IMI: each class keeps
// its `count` and `entries` and forwards here with the description of its kind.
#ifndef KORPIC_REGISTRY_H
#define KORPIC_REGISTRY_H

#include <stdint.h>

#include "KorPIC_Results.h"
#include "KorPlugInContract.h"

// What distinguishes the three kinds of registry.
struct KorRegistryKind {
  uint16_t requiredFlags;  // flags bits an entry must have to be attached
  const char* extension;   // library file extension searched for: "dii", "die", "dmi"
  int requestBase;         // first request number answered by the registry itself
  bool lastWins;           // several plug-ins for one extension: the last one is chosen
};

extern const KorRegistryKind kKorImageImport;
extern const KorRegistryKind kKorImageExport;
extern const KorRegistryKind kKorModelImport;

// The registry's state: the members of the class that forwards.
struct KorRegistryState {
  int32_t& count;
  SKorPLUGINENTRY*& entries;
  const KorRegistryKind& kind;
};

uint32_t KorRegistry_Allocate(KorRegistryState r, int n);
uint32_t KorRegistry_Attach(KorRegistryState r, const char* path);
uint32_t KorRegistry_SearchAndAttach(KorRegistryState r, const char* folder);
uint32_t KorRegistry_GetInfo(KorRegistryState r, int index, int request, unsigned char* data);
bool KorRegistry_IsSupport(KorRegistryState r, const char* path);
// Calls the Execute of entry `index`; false also for an index without a plug-in.
bool KorRegistry_Execute(KorRegistryState r, int index, void* record, char* path);
// The entry chosen for `path` (last three characters lowercased in place), or -1.
int KorRegistry_Choose(KorRegistryState r, char* path);

// The choice of a by-path operation: the entry for `path`, whose last three characters are
// lowercased in place as the caller then sees them, and the path that entry's plug-in is handed.
// Where file names keep their case that is the path as the caller wrote it (a copy): the
// lowercased name of "SHOT.JPG" would name no file there.
class KorChosenPath {
 public:
  KorChosenPath(KorRegistryState r, char* path);
  ~KorChosenPath();
  KorChosenPath(const KorChosenPath&) = delete;
  KorChosenPath& operator=(const KorChosenPath&) = delete;

  int index;         // the entry, or -1 when no attached plug-in declares the extension
  char* pluginPath;  // the path to hand it

 private:
  char* original_;
};
// Releases the table (the libraries stay loaded).
void KorRegistry_Release(KorRegistryState r);

#endif  // KORPIC_REGISTRY_H
