// hack_scene_window.h - how the hack hands its X window to the scene's entry points: the
// window's id in the pointer-sized window handle the entry points take.
#pragma once
#include <stdint.h>

typedef void* HackSceneWindow;
typedef bool (*HackSceneWindowProc)(HackSceneWindow window);
typedef bool (*HackSceneProc)();

inline HackSceneWindow SceneWindowFromX(unsigned long xid) {
  return reinterpret_cast<HackSceneWindow>(static_cast<uintptr_t>(xid));
}
