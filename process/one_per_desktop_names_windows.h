#pragma once
// The names of a Windows desktop's one Pakto (one_per_desktop_windows.cpp): the claim's mutex in the
// session's namespace and the channel's pipe, both made from this user, logon session, window station
// and desktop; empty when the user cannot be read. Named here for the tests' peer that plays an owner
// whose pipe's only instance is held, and a client that holds one and says nothing.

#include <string>

namespace pakto {

std::wstring desktopPipeName();
std::wstring desktopClaimName();

}  // namespace pakto
