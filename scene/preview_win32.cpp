// preview_win32.cpp - the still picture of the Display Properties pane: "data\shot.jpg" through the
// module's own image-import registry, stretched to the pane and painted with GDI.
#include <new>

#include "scene_exports.h"
#include "scene_objects.h"

namespace {

constexpr int kMinPaneSize = 16;

HWND previewWindow = nullptr;
SKorIMAGE previewImage = {};
HBITMAP previewBitmap = nullptr;
int paintWidth = 0, paintHeight = 0;

// A second PluginInitPreview replaces the first picture instead of leaking it.
void ForgetPreview() {
  previewWindow = nullptr;
  if (previewBitmap) DeleteObject(previewBitmap);
  previewBitmap = nullptr;
  ::operator delete(previewImage.data);
  previewImage = SKorIMAGE{};
}

}  // namespace

extern "C" {

SVAN_EXPORT bool PluginInitPreview(SceneWindow window) {
  ForgetPreview();
  RECT client;
  if (!GetClientRect(window, &client)) return false;
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width < kMinPaneSize || height < kMinPaneSize) return false;

  if (previewImporter.SearchAndAttach("PlugIns") != 0) return false;
  char path[] = "data\\shot.jpg";  // the registry lowercases the extension in place
  SKorIMAGE image = {};
  if (previewImporter.LoadFromFile(path, &image) != 0) return false;
  previewImage = image;

  // Resize allocates a new buffer and leaves the old one to us.
  unsigned char* decoded = previewImage.data;
  previewImageOps.Resize(&previewImage, static_cast<uint32_t>(width),
                         static_cast<uint32_t>(height));
  if (previewImage.data != decoded) ::operator delete(decoded);

  HDC dc = GetDC(window);
  previewBitmap = previewImageOps.CreateBitmap(&previewImage, dc, true);
  ReleaseDC(window, dc);
  if (!previewBitmap) return false;

  // The bitmap holds its own copy: the decoded pixels go now.
  paintWidth = previewImage.width;
  paintHeight = previewImage.height;
  ::operator delete(previewImage.data);
  previewImage = SKorIMAGE{};
  previewWindow = window;
  return true;
}

SVAN_EXPORT bool PluginPreview() {
  if (!previewWindow) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(previewWindow, &ps);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, previewBitmap);
  BitBlt(dc, 0, 0, paintWidth, paintHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  EndPaint(previewWindow, &ps);
  return true;
}

}  // extern "C"
