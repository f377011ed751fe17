#pragma once
// Texts for the host: UTF-8 texts as host Unicode strings, and the host's modal alert.

#include <string_view>

#include "sdk/Sdk.h"

// The UTF-8 text as a host Unicode string (invalid bytes become U+FFFD).
UnicodeString HostText(std::string_view utf8);

// Shows the UTF-8 text in the host's alert ("AI User Suite"); returns the host's code, 0 when the
// suite is not held.
HostErr ShowHostAlert(std::string_view utf8);
