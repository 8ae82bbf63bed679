// plugins.cpp - CVL_PLUGINS: attaches image and model importers to the engine's registries and
// reports the image importers. The registries' own codes are not passed on.
#include "vl_plugins.h"

#include "file_path.h"
#include "KorPIC_Results.h"
#include "load_failure.h"

namespace {
const char kNoModule[] = "NO MODULE!";
}

CVL_PLUGINS::CVL_PLUGINS() : imageImporterCount(0), modelImporterCount(0) {}
CVL_PLUGINS::~CVL_PLUGINS() {}

uint32_t CVL_PLUGINS::AttachImageImportPlugin(const char* file) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  if (vlEngine.imageImporters.Attach(vl::NativePath(file).c_str()) != 0)
    return VL_ERR_PLUGIN_REFUSED;
  ++imageImporterCount;
  return VL_OK;
}

// An empty or missing folder is no failure of this call; with no image importer at all the
// failure record says why, for a caller that cannot go on without one.
uint32_t CVL_PLUGINS::SearchAndAttachImageImportPlugins(const char* folder) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  const uint32_t searched = vlEngine.imageImporters.SearchAndAttach(vl::NativePath(folder).c_str());
  imageImporterCount = vlEngine.imageImporters.count;
  if (imageImporterCount <= 0)
    vl::RecordFailure(searched, VL_REASON_NO_IMAGE_PLUGINS, folder,
                      searched == KORPIC_ERR_NOT_FOUND
                          ? "no *.dii file in the folder"
                          : "none of its *.dii files could be attached");
  return VL_OK;
}

uint32_t CVL_PLUGINS::AttachModelImportPlugin(const char* file) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  if (vlEngine.modelImporters.Attach(vl::NativePath(file).c_str()) != 0)
    return VL_ERR_PLUGIN_REFUSED;
  ++modelImporterCount;
  return VL_OK;
}

uint32_t CVL_PLUGINS::SearchAndAttachModelImportPlugins(const char* folder) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  vlEngine.modelImporters.SearchAndAttach(vl::NativePath(folder).c_str());
  modelImporterCount = vlEngine.modelImporters.count;
  return VL_OK;
}

int CVL_PLUGINS::GetIPIcount() { return imageImporterCount; }

// The name belongs to the registry and lives as long as its entry.
const char* CVL_PLUGINS::GetIPIname(int index) {
  if (index < 0 || index >= imageImporterCount) return kNoModule;
  // Another user may have emptied the table (Allocate) behind this object's count.
  if (index >= vlEngine.imageImporters.count || !vlEngine.imageImporters.entries) return kNoModule;
  return vlEngine.imageImporters.entries[index].info.name;
}
