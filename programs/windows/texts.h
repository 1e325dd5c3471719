// The program's texts in the user's language: the string table of the
// resources holds each in English and Russian, and the system picks the
// user's.
#pragma once

#include <string>

#include "runtime/win32/win32.h"

namespace programs::windows {

// The text of the string table's entry; empty when there is none.
std::wstring loadText(UINT id);

}  // namespace programs::windows
