/*
 * Compares the integrity level of the process that owns the window under a point with this
 * process's own. The path runs from point to window to process id to token; integrityOfToken reads
 * the level, while its callers open and close the handles. A level that cannot be read gives
 * false, except that a denied look counts as higher.
 */
#include "windows_integrity.h"

#include <optional>
#include <vector>

namespace pakto {

namespace {

// The level's RID (SECURITY_MANDATORY_MEDIUM_RID...), the last sub-authority of the token's label.
std::optional<DWORD> integrityOfToken(HANDLE token) {
    // With no buffer this call can only report the size needed, as the label carries a SID of
    // variable length.
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) return std::nullopt;
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    // The SID lies inside `buffer`, so the RID is returned by value before the buffer goes.
    PSID sid = label->Label.Sid;
    const UCHAR count = *GetSidSubAuthorityCount(sid);
    if (count == 0) return std::nullopt;
    return *GetSidSubAuthority(sid, count - 1u);
}

struct Level {
    std::optional<DWORD> rid;
    bool denied = false;  // Windows refused to let us look
};

Level integrityOfProcess(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {std::nullopt, GetLastError() == ERROR_ACCESS_DENIED};
    HANDLE token = nullptr;
    Level level;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
        level.rid = integrityOfToken(token);
        CloseHandle(token);
    } else {
        level.denied = GetLastError() == ERROR_ACCESS_DENIED;
    }
    CloseHandle(process);
    return level;
}

std::optional<DWORD> ownIntegrity() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
    const std::optional<DWORD> rid = integrityOfToken(token);
    CloseHandle(token);
    return rid;
}

}  // namespace

bool windowAtHasHigherIntegrity(Point p) {
    HWND window = WindowFromPoint(POINT{p.x, p.y});
    if (!window) return false;
    // The point may hit a child window, so the owner is looked up on its root.
    HWND topLevel = GetAncestor(window, GA_ROOT);
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(topLevel ? topLevel : window, &pid) || pid == 0) return false;
    if (pid == GetCurrentProcessId()) return false;
    const Level theirs = integrityOfProcess(pid);
    if (theirs.denied) return true;
    const std::optional<DWORD> ours = ownIntegrity();
    // High (0x3000) over Medium (0x2000) gives true; equal levels give false.
    return theirs.rid && ours && *theirs.rid > *ours;
}

}  // namespace pakto
