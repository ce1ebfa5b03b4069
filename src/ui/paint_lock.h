#pragma once
// The process-wide lock of the UI's shared state. Windows may run on several threads
// (a message box on a worker thread while the main window paints), and the pools and
// caches are shared by all of them: the font, PNG, JPEG, bitmap and skin pools, each
// skin's lazily made bitmaps, the resource loader's sources and the platform's measuring
// DC. Every host holds it while it paints its back buffer; every pool and cache takes it
// around its own state; code that keeps a skin pointer past the pool's answer (measuring,
// the shadow and animation painters) holds it for as long. It is recursive (a critical
// section) and is never held while a message is sent to another thread's window.
#include "common/win/critical_section.h"

namespace kbase {

CriticalSection& VwPaintLock();

}  // namespace kbase
