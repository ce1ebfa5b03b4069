#pragma once
// The UTF-8 conversions live in common, where the document readers below ui use them too.
#include "common/utf8_text.h"
