// registries.cpp - the three exported registry classes: each forwards to the shared design in
// registry.cpp with the description of its kind.
#include "KorPlugInC.h"
#include "registry.h"

// Highest plug-in version accepted; exported as data.
extern "C" KORPIC_API const int32_t KorPIC_GetVersion = KORPI_VERSION;

// Expands inside a member function and picks up that object's count and entries by name, in the
// field order of KorRegistryState. KorRegistry_Allocate and KorRegistry_Attach take the state by
// value yet assign to both, so a new table reaches the object only if those fields refer to its
// members.
#define KORPIC_STATE(kind) \
  KorRegistryState { count, entries, kind }

// ---- image import -------------------------------------------------------------------------
CKorPIC_IPI::CKorPIC_IPI() : count(0), entries(nullptr) {}
// Frees the entry table only; the attached libraries stay loaded.
CKorPIC_IPI::~CKorPIC_IPI() { KorRegistry_Release(KORPIC_STATE(kKorImageImport)); }
// Replaces the table with a zeroed one, so plug-ins attached earlier are forgotten, while a count
// already above zero stays as it is.
uint32_t CKorPIC_IPI::Allocate(int n) {
  return KorRegistry_Allocate(KORPIC_STATE(kKorImageImport), n);
}
uint32_t CKorPIC_IPI::Attach(const char* path) {
  return KorRegistry_Attach(KORPIC_STATE(kKorImageImport), path);
}
// One usable file name is enough for KORPIC_OK: a library that Attach refuses is skipped without
// changing the result.
uint32_t CKorPIC_IPI::SearchAndAttach(const char* folder) {
  return KorRegistry_SearchAndAttach(KORPIC_STATE(kKorImageImport), folder);
}
uint32_t CKorPIC_IPI::GetInfo(int index, int request, unsigned char* data) {
  return KorRegistry_GetInfo(KORPIC_STATE(kKorImageImport), index, request, data);
}
// A looser test than the choice in LoadFromFile: with only "*.jpg" attached, "shot.jp" passes
// because "jp" occurs in "jpg", yet its last three characters ".jp" select no plug-in.
bool CKorPIC_IPI::isSupport(const char* path) {
  return KorRegistry_IsSupport(KORPIC_STATE(kKorImageImport), path);
}
uint32_t CKorPIC_IPI::LoadFromFile(int index, char* path, SKorIMAGE* image) {
  return KorRegistry_Execute(KORPIC_STATE(kKorImageImport), index, image, path)
             ? KORPIC_OK
             : KORPIC_ERR_EXECUTE;
}
uint32_t CKorPIC_IPI::LoadFromFile(char* path, SKorIMAGE* image) {
  // Lowercases the last three characters of the caller's path in place. pluginPath may point to a
  // copy that chosen owns, so chosen has to outlive the plug-in call below.
  const KorChosenPath chosen(KORPIC_STATE(kKorImageImport), path);
  // Also the result for a null path or one shorter than three characters.
  if (chosen.index < 0) return KORPIC_ERR_UNSUPPORTED;
  return LoadFromFile(chosen.index, chosen.pluginPath, image) == KORPIC_OK ? KORPIC_OK
                                                                           : KORPIC_ERR_EXECUTE;
}

// ---- image export -------------------------------------------------------------------------
CKorPIC_IPE::CKorPIC_IPE() : count(0), entries(nullptr) {}
CKorPIC_IPE::~CKorPIC_IPE() { KorRegistry_Release(KORPIC_STATE(kKorImageExport)); }
uint32_t CKorPIC_IPE::Allocate(int n) {
  return KorRegistry_Allocate(KORPIC_STATE(kKorImageExport), n);
}
uint32_t CKorPIC_IPE::Attach(const char* path) {
  return KorRegistry_Attach(KORPIC_STATE(kKorImageExport), path);
}
uint32_t CKorPIC_IPE::SearchAndAttach(const char* folder) {
  return KorRegistry_SearchAndAttach(KORPIC_STATE(kKorImageExport), folder);
}
uint32_t CKorPIC_IPE::GetInfo(int index, int request, unsigned char* data) {
  return KorRegistry_GetInfo(KORPIC_STATE(kKorImageExport), index, request, data);
}
// A failure here is KORPIC_ERR_FAILED; the overload that takes only a path turns it into
// KORPIC_ERR_EXECUTE.
uint32_t CKorPIC_IPE::SaveToFile(int index, char* path, SKorIMAGE* image) {
  return KorRegistry_Execute(KORPIC_STATE(kKorImageExport), index, image, path) ? KORPIC_OK
                                                                                : KORPIC_ERR_FAILED;
}
uint32_t CKorPIC_IPE::SaveToFile(char* path, SKorIMAGE* image) {
  // For this kind the last match wins: if entries 0 and 2 both list "*.bmp", entry 2 saves the
  // file, where image import would pick entry 0.
  const KorChosenPath chosen(KORPIC_STATE(kKorImageExport), path);
  if (chosen.index < 0) return KORPIC_ERR_UNSUPPORTED;
  return SaveToFile(chosen.index, chosen.pluginPath, image) == KORPIC_OK ? KORPIC_OK
                                                                         : KORPIC_ERR_EXECUTE;
}

// ---- model import -------------------------------------------------------------------------
CKorPIC_IMI::CKorPIC_IMI() : count(0), entries(nullptr) {}
CKorPIC_IMI::~CKorPIC_IMI() { KorRegistry_Release(KORPIC_STATE(kKorModelImport)); }
uint32_t CKorPIC_IMI::Allocate(int n) {
  return KorRegistry_Allocate(KORPIC_STATE(kKorModelImport), n);
}
uint32_t CKorPIC_IMI::Attach(const char* path) {
  return KorRegistry_Attach(KORPIC_STATE(kKorModelImport), path);
}
uint32_t CKorPIC_IMI::SearchAndAttach(const char* folder) {
  return KorRegistry_SearchAndAttach(KORPIC_STATE(kKorModelImport), folder);
}
uint32_t CKorPIC_IMI::GetInfo(int index, int request, unsigned char* data) {
  return KorRegistry_GetInfo(KORPIC_STATE(kKorModelImport), index, request, data);
}
bool CKorPIC_IMI::isSupport(const char* path) {
  return KorRegistry_IsSupport(KORPIC_STATE(kKorModelImport), path);
}
// The record travels to the plug-in as an untyped pointer, so the kind given here must be the one
// whose plug-ins expect an SKorMODEL.
uint32_t CKorPIC_IMI::LoadFromFile(int index, char* path, SKorMODEL* model) {
  return KorRegistry_Execute(KORPIC_STATE(kKorModelImport), index, model, path)
             ? KORPIC_OK
             : KORPIC_ERR_EXECUTE;
}
uint32_t CKorPIC_IMI::LoadFromFile(char* path, SKorMODEL* model) {
  // As in image export, a plug-in attached later takes over an extension it shares with an earlier
  // one.
  const KorChosenPath chosen(KORPIC_STATE(kKorModelImport), path);
  if (chosen.index < 0) return KORPIC_ERR_UNSUPPORTED;
  return LoadFromFile(chosen.index, chosen.pluginPath, model) == KORPIC_OK ? KORPIC_OK
                                                                           : KORPIC_ERR_EXECUTE;
}
