/*
 * Converts UTF-8 text for the host and shows it in the host's alert, reporting success without the
 * user suite.
 */
#include "hostaccess/HostAlert.h"

#include "hostaccess/HostSuites.h"
#include "platform/CodePage.h"

UnicodeString HostText(std::string_view utf8) { return UnicodeString{platform::Utf8ToUtf16(utf8)}; }

HostErr ShowHostAlert(std::string_view utf8)
{
    if (sUser == nullptr || sUser->MessageAlert == nullptr) return kNoErr;
    return sUser->MessageAlert(HostText(utf8));
}
