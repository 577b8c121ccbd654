// A function of a system DLL looked up at run time: for calls that older
// Windows versions (or Wine) may not have.
#pragma once

#include <windows.h>

namespace pressomat::win32 {

// Null when the DLL is not loaded or has no such function.
template <typename Function>
Function systemFunction(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (module == nullptr) return nullptr;
  // The cast through void* converts a FARPROC to the real signature.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace pressomat::win32
