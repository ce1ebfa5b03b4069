#!/usr/bin/env python3
"""Fails when a Windows program imports a DLL that is not a KnownDLL.

A static import is resolved before the program's first instruction runs, from the
program's own folder first unless the DLL is a KnownDLL; a downloaded installer's folder
is the user's downloads folder. Everything else must be delay-loaded (cmake/delay_load.cmake)
or loaded at run time from System32.

The KnownDLLs differ between Windows releases (gdiplus.dll is one only from Windows 10),
so the check uses those of the oldest release the program's manifest declares in its
supportedOS entries (src/res/*.manifest unless --manifest names one).

usage: check_imports.py [--manifest FILE] PROGRAM.exe...
"""
import glob
import os
import re
import subprocess
import sys

# The two DLLs every process has mapped before its imports are resolved.
ALWAYS_MAPPED = {"ntdll.dll", "kernelbase.dll"}

_VISTA = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll", "iertutil.dll",
    "imagehlp.dll", "imm32.dll", "kernel32.dll", "lpk.dll", "msctf.dll", "msvcrt.dll",
    "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll",
    "setupapi.dll", "shell32.dll", "shlwapi.dll", "urlmon.dll", "user32.dll", "usp10.dll",
    "wininet.dll", "wldap32.dll", "ws2_32.dll",
}
_SEVEN = (_VISTA - {"rpcrt4.dll"}) | {"sechost.dll"}
_EIGHT = (_SEVEN - {"iertutil.dll", "lpk.dll", "urlmon.dll", "usp10.dll", "wininet.dll"}) | {
    "combase.dll"}
_EIGHT_ONE = _EIGHT | {"coml2.dll", "shcore.dll"}
_TEN = _EIGHT_ONE | {"gdiplus.dll"}

# supportedOS ids, oldest first, with HKLM\SYSTEM\CurrentControlSet\Control\Session
# Manager\KnownDLLs of that release.
RELEASES = [
    ("{e2011457-1546-43c5-a5fe-008deee3d3f0}", "Windows Vista", _VISTA),
    ("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "Windows 7", _SEVEN),
    ("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "Windows 8", _EIGHT),
    ("{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "Windows 8.1", _EIGHT_ONE),
    ("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "Windows 10", _TEN),
]

OBJDUMP = "x86_64-w64-mingw32-objdump"
HERE = os.path.dirname(os.path.abspath(__file__))


def oldest_release(manifests):
    """The oldest release any manifest declares; Windows Vista when none declares one
    (a program without supportedOS entries runs on every release)."""
    declared = set()
    for manifest in manifests:
        with open(manifest, encoding="utf-8") as f:
            declared |= {m.lower() for m in re.findall(r'supportedOS\s+Id="([^"]+)"', f.read())}
    for release in RELEASES:
        if release[0] in declared or not declared:
            return release
    return RELEASES[0]


def imported_dlls(program):
    output = subprocess.run([OBJDUMP, "-p", program], check=True, capture_output=True,
                            text=True).stdout
    return [line.split("DLL Name:", 1)[1].strip() for line in output.splitlines()
            if "DLL Name:" in line]


def main():
    args = sys.argv[1:]
    manifests = sorted(glob.glob(os.path.join(HERE, "..", "src", "res", "*.manifest")))
    if len(args) >= 2 and args[0] == "--manifest":
        manifests = [args[1]]
        args = args[2:]
    if not args:
        sys.exit(__doc__)
    _, name, known = oldest_release(manifests)
    failures = 0
    for program in args:
        for dll in imported_dlls(program):
            if dll.lower() not in known | ALWAYS_MAPPED:
                print(f"{program}: imports {dll}, which is not a KnownDLL of {name}",
                      file=sys.stderr)
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
