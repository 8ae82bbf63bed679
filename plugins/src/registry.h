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
// Releases the table (the libraries stay loaded).
void KorRegistry_Release(KorRegistryState r);

#endif  // KORPIC_REGISTRY_H
