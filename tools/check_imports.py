#!/usr/bin/env python3
"""Fails when a Windows program imports a DLL that is not a KnownDLL.

A static import is resolved before the program's first instruction runs, from the
program's own folder first unless the DLL is a KnownDLL; a downloaded installer's folder
is the user's downloads folder. Everything else must be delay-loaded (cmake/delay_load.cmake)
or loaded at run time from System32.

usage: check_imports.py PROGRAM.exe...
"""
import subprocess
import sys

# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs of Windows 7 to 10, and
# the two DLLs every process has mapped before its imports are resolved.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll",
    "difxapi.dll", "gdi32.dll", "gdiplus.dll", "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll",
    "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll",
    "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll",
    "ws2_32.dll", "ntdll.dll", "kernelbase.dll",
}

OBJDUMP = "x86_64-w64-mingw32-objdump"


def imported_dlls(program):
    output = subprocess.run([OBJDUMP, "-p", program], check=True, capture_output=True,
                            text=True).stdout
    return [line.split("DLL Name:", 1)[1].strip() for line in output.splitlines()
            if "DLL Name:" in line]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failures = 0
    for program in sys.argv[1:]:
        for dll in imported_dlls(program):
            if dll.lower() not in KNOWN_DLLS:
                print(f"{program}: imports {dll}, which is not a KnownDLL", file=sys.stderr)
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
