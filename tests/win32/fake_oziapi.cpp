// A stand-in for OziExplorer's oziapi.dll, written from the calls our
// program makes: the four operations with the library's calling convention
// (callee pops) and undecorated names, plus controls for the tests. It
// calls the map callback the way the real library does: 48 bytes of
// arguments on the stack, the callee expected to remove them.
//
// A program that loads it on its own (the window under test) is steered
// through the environment, read when the library is loaded:
//   FAKE_OZIAPI_FOUND=1          oziFindOzi finds OziExplorer
//   FAKE_OZIAPI_LOAD_RESULT=N    oziLoadTRKfile gives N (0: loaded)
//   FAKE_OZIAPI_CLICK=LAT,LON    once the callback is registered, a thread
//                                of the library's own double-clicks the map
//                                there, once, after FAKE_OZIAPI_CLICK_DELAY_MS
//                                (500 unless given), through the same call
//                                as fakeSendEvent
//   FAKE_OZIAPI_LOG=PATH         every call is appended to PATH as a line
//                                of tab-separated fields: "find", "register",
//                                "click LAT LON STACK_ERROR",
//                                "load TRACK PATH", "close"
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Callback = void*;

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD size = GetEnvironmentVariableW(name, value, 1024);
  return (size > 0 && size < 1024) ? std::wstring(value, size) : std::wstring();
}

struct Hooks {
  bool found = false;
  int32_t loadResult = 0;
  bool click = false;
  double clickLat = 0;
  double clickLon = 0;
  DWORD clickDelay = 500;
  std::wstring log;
};

Hooks ReadHooks() {
  Hooks hooks;
  hooks.found = Environment(L"FAKE_OZIAPI_FOUND") == L"1";
  const std::wstring result = Environment(L"FAKE_OZIAPI_LOAD_RESULT");
  if (!result.empty()) hooks.loadResult = static_cast<int32_t>(std::wcstol(result.c_str(), nullptr, 10));
  const std::wstring click = Environment(L"FAKE_OZIAPI_CLICK");
  wchar_t* end = nullptr;
  if (!click.empty()) {
    hooks.clickLat = std::wcstod(click.c_str(), &end);
    if (end != nullptr && *end == L',') {
      hooks.clickLon = std::wcstod(end + 1, nullptr);
      hooks.click = true;
    }
  }
  const std::wstring delay = Environment(L"FAKE_OZIAPI_CLICK_DELAY_MS");
  if (!delay.empty()) hooks.clickDelay = static_cast<DWORD>(std::wcstoul(delay.c_str(), nullptr, 10));
  hooks.log = Environment(L"FAKE_OZIAPI_LOG");
  return hooks;
}

const Hooks gHooks = ReadHooks();

bool gFound = gHooks.found;
int32_t gLoadResult = gHooks.loadResult;
Callback gCallback = nullptr;
int gRegistrations = 0;
int gCloseCalls = 0;
int32_t gLastTrack = -1;
std::string gLastPath;
bool gClickFired = false;

// One line in the log, when there is one.
void Log(const std::string& line) {
  if (gHooks.log.empty()) return;
  HANDLE file = CreateFileW(gHooks.log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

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

__declspec(dllexport) int fakeSendEvent(const char* event, double lat, double lon);

static DWORD WINAPI ClickLater(void*) {
  Sleep(gHooks.clickDelay);
  const int stackError = fakeSendEvent("map_dblclick", gHooks.clickLat, gHooks.clickLon);
  char line[128];
  std::snprintf(line, sizeof line, "click\t%.9g\t%.9g\t%d", gHooks.clickLat, gHooks.clickLon, stackError);
  Log(line);
  return 0;
}

__declspec(dllexport) int32_t __stdcall oziFindOzi() {
  Log("find");
  return gFound ? 0 : 1;
}

__declspec(dllexport) int32_t __stdcall oziMapDblClickON(Callback callback) {
  gCallback = callback;
  ++gRegistrations;
  Log("register");
  if (gHooks.click && !gClickFired) {
    gClickFired = true;
    if (HANDLE thread = CreateThread(nullptr, 0, ClickLater, nullptr, 0, nullptr)) CloseHandle(thread);
  }
  return 0;
}

__declspec(dllexport) int32_t __stdcall oziLoadTRKfile(int32_t track, const char* const* fileName) {
  gLastTrack = track;
  gLastPath = (fileName != nullptr && *fileName != nullptr) ? *fileName : "";
  Log("load\t" + std::to_string(track) + "\t" + gLastPath);
  return gLoadResult;
}

__declspec(dllexport) int32_t __stdcall oziCloseApi() {
  ++gCloseCalls;
  Log("close");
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
