// A stand-in for OziExplorer's oziapi.dll, written from the calls our
// program makes: the four operations with the library's calling convention
// (callee pops) and undecorated names, plus controls for the tests. It
// calls the map callback the way the real library does: 48 bytes of
// arguments on the stack, the callee expected to remove them.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using Callback = void*;

bool gFound = false;
int32_t gLoadResult = 0;
Callback gCallback = nullptr;
int gRegistrations = 0;
int gCloseCalls = 0;
int32_t gLastTrack = -1;
std::string gLastPath;

}  // namespace

// The map callback as the library declares it.
using MapCallback = void(__stdcall*)(const char* const*, int32_t, int32_t, double, double, const uint32_t*,
                                     uint32_t, uint32_t, uint32_t, uint32_t);

#if defined(__i386__)
// Pushes twelve 32-bit words (the first lowest), calls `fn`, and gives how
// many bytes the stack pointer is off afterwards: 0 when the callee removed
// its arguments as agreed, 48 when it left them.
extern "C" int fake_call_measure(void* fn, const uint32_t* words);
__asm__(
    ".text\n"
    ".globl _fake_call_measure\n"
    "_fake_call_measure:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  pushl %ebx\n"
    "  movl 8(%ebp), %eax\n"
    "  movl 12(%ebp), %esi\n"
    "  movl %esp, %ebx\n"
    "  movl $12, %ecx\n"
    "1:\n"
    "  pushl -4(%esi,%ecx,4)\n"
    "  loop 1b\n"
    "  call *%eax\n"
    "  movl %ebx, %eax\n"
    "  subl %esp, %eax\n"
    "  movl %ebx, %esp\n"
    "  popl %ebx\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebp\n"
    "  ret\n");
#endif

extern "C" {

__declspec(dllexport) int32_t __stdcall oziFindOzi() { return gFound ? 0 : 1; }

__declspec(dllexport) int32_t __stdcall oziMapDblClickON(Callback callback) {
  gCallback = callback;
  ++gRegistrations;
  return 0;
}

__declspec(dllexport) int32_t __stdcall oziLoadTRKfile(int32_t track, const char* const* fileName) {
  gLastTrack = track;
  gLastPath = (fileName != nullptr && *fileName != nullptr) ? *fileName : "";
  return gLoadResult;
}

__declspec(dllexport) int32_t __stdcall oziCloseApi() {
  ++gCloseCalls;
  return 0;
}

// Test controls (plain C calls).
__declspec(dllexport) void fakeSetFound(int found) { gFound = found != 0; }
__declspec(dllexport) void fakeSetLoadResult(int32_t result) { gLoadResult = result; }
__declspec(dllexport) int fakeRegistrations() { return gRegistrations; }
__declspec(dllexport) int fakeCloseCalls() { return gCloseCalls; }
__declspec(dllexport) int32_t fakeLastLoad(char* path, int size) {
  if (size > 0) {
    std::strncpy(path, gLastPath.c_str(), static_cast<size_t>(size) - 1);
    path[size - 1] = '\0';
  }
  return gLastTrack;
}

// Sends a map event to the registered callback; gives the stack pointer's
// error in bytes, or -1 when no callback is registered.
__declspec(dllexport) int fakeSendEvent(const char* event, double lat, double lon) {
  if (gCallback == nullptr) return -1;
  static const uint32_t extra3 = 0x1234;
  const char* name = event;
#if defined(__i386__)
  uint32_t words[12];
  words[0] = reinterpret_cast<uint32_t>(&name);
  words[1] = 11;
  words[2] = 22;
  std::memcpy(&words[3], &lat, 8);
  std::memcpy(&words[5], &lon, 8);
  words[7] = reinterpret_cast<uint32_t>(&extra3);
  words[8] = 1;
  words[9] = 2;
  words[10] = 3;
  words[11] = 4;
  return fake_call_measure(gCallback, words);
#else
  // 64-bit Windows has one calling convention: nothing to measure.
  reinterpret_cast<MapCallback>(gCallback)(&name, 11, 22, lat, lon, &extra3, 1, 2, 3, 4);
  return 0;
#endif
}

struct ThreadEvent {
  const char* event;
  double lat;
  double lon;
  int result;
};

static DWORD WINAPI SendOnThread(void* parameter) {
  auto* e = static_cast<ThreadEvent*>(parameter);
  e->result = fakeSendEvent(e->event, e->lat, e->lon);
  return 0;
}

// The same from a thread of the library's own, waited for.
__declspec(dllexport) int fakeSendEventFromThread(const char* event, double lat, double lon) {
  ThreadEvent e{event, lat, lon, -2};
  HANDLE thread = CreateThread(nullptr, 0, SendOnThread, &e, 0, nullptr);
  if (thread == nullptr) return -3;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return e.result;
}

}  // extern "C"
