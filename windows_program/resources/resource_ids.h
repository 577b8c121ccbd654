// Names and numbers of the program's resources, shared by the resource
// script and the code. The C++ part is hidden from the resource compiler.
#ifndef PRESSOMAT_RESOURCE_IDS_H
#define PRESSOMAT_RESOURCE_IDS_H

/* The first icon is also the program file's icon. */
#define IDI_PROGRAM 1

#ifdef __cplusplus
namespace pressomat::win32 {
inline constexpr const wchar_t* kImage1Name = L"IMAGE1";
inline constexpr const wchar_t* kImage2Name = L"IMAGE2";
}  // namespace pressomat::win32
#endif

#endif
