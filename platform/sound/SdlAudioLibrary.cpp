/*
 * Opens SDL at run time and fills a table of function pointers through which the sound code calls
 * it. The first LoadSdlAudio call does the work; its result, null included, is kept for the rest
 * of the run, so a failed load is not tried again.
 */
#include "platform/sound/SdlAudioLibrary.h"

#include <dlfcn.h>

namespace {

constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

// The field's type gives the pointer its signature; dlsym checks only the name, so the two must
// belong to the same function.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Stops at the first missing function and leaves the later fields null, so the table is usable
// only when this returns true.
bool BindAll(void* library, TSdlAudioLibrary& sdl) {
  return Bind(library, "SDL_SetHint", sdl.SetHint) &&
         Bind(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
         Bind(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
         Bind(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
         Bind(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
         Bind(library, "SDL_LockAudioDevice", sdl.LockAudioDevice) &&
         Bind(library, "SDL_UnlockAudioDevice", sdl.UnlockAudioDevice) &&
         Bind(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio) &&
         Bind(library, "SDL_QueueAudio", sdl.QueueAudio) &&
         Bind(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize) &&
         Bind(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
         Bind(library, "SDL_GetAudioDeviceStatus", sdl.GetAudioDeviceStatus) &&
         Bind(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
         Bind(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) &&
         Bind(library, "SDL_BuildAudioCVT", sdl.BuildAudioCVT) &&
         Bind(library, "SDL_ConvertAudio", sdl.ConvertAudio) &&
         Bind(library, "SDL_FreeWAV", sdl.FreeWAV) &&
         Bind(library, "SDL_TLSCleanup", sdl.TLSCleanup);
}

const TSdlAudioLibrary* Load() {
  // Never closed: the audio device is closed at program exit, after which the process ends.
  void* library = dlopen(SdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static TSdlAudioLibrary sdl;
  return BindAll(library, sdl) ? &sdl : nullptr;
}

}  // namespace

// The static's initialisation runs Load once; a thread calling meanwhile waits for it.
const TSdlAudioLibrary* LoadSdlAudio() {
  static const TSdlAudioLibrary* const sdl = Load();
  return sdl;
}
