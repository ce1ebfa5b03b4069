#pragma once
// The native file calls that kernel32 has no form for: opening a name relative to a folder
// handle, making a folder and its access list in one call, renaming within a held folder.
// ntdll is in every process, so they are looked up, not imported.
#include <windows.h>
#include <winternl.h>

#include <string>

namespace kbase {

// NtCreateFile's dispositions and options.
constexpr ULONG kNtFileOpen = 1;
constexpr ULONG kNtFileCreate = 2;
constexpr ULONG kNtDirectoryFile = 0x00000001;
constexpr ULONG kNtSynchronousIo = 0x00000020;
constexpr ULONG kNtNonDirectoryFile = 0x00000040;
constexpr ULONG kNtForBackup = 0x00004000;
constexpr ULONG kNtOpenReparsePoint = 0x00200000;

// Status codes the callers tell apart.
constexpr NTSTATUS kNtNoSuchFile = static_cast<NTSTATUS>(0xC000000F);
constexpr NTSTATUS kNtNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kNtNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS kNtPathNotFound = static_cast<NTSTATUS>(0xC000003A);
constexpr NTSTATUS kNtStoppedOnLink = static_cast<NTSTATUS>(0x8000002D);

struct NtFileFunctions {
  using Create = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                  ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
  using StatusToError = ULONG(NTAPI*)(NTSTATUS);
  using SetInformation = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);

  Create create = nullptr;
  StatusToError to_error = nullptr;
  SetInformation set_information = nullptr;
};

// Looked up once; a function ntdll lacks stays null.
const NtFileFunctions& NtFile();

// `text` as a counted name pointing into it (which must outlive the result); false when
// it is longer than a counted name holds.
bool ToCountedName(const std::wstring& text, UNICODE_STRING* name);

// One part of a path: no separators, no "." or "..", which would leave the folder held,
// and no colon, which would name a stream of a file instead.
bool IsPlainPart(const std::wstring& name);

}  // namespace kbase
