// The help document as the program carries it: RTF in code page 932, written at build time
// from assets/help.txt.
#pragma once

#include <string_view>

std::string_view helpDocumentRtf();
