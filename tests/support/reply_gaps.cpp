#include "reply_gaps.h"

#include <map>
#include <utility>

namespace pakto::standin {

// Every input call is followed by the 0.1 s pause; each operation opens with a 0.15 s wait; the keys
// of Ctrl+F and Ctrl+V are 0.1 s apart, those of Ctrl+Enter not at all. A reply comes with the
// key-down (or button-down) that triggers it:
//   focus        -> search-focus  0.35  pause after the click, search's wait, Ctrl down, 0.1, F down
//   search-focus -> paste         0.55  0.1 F up, 0.1 Ctrl up, pause, input's 0.15, Ctrl, 0.1, V down
//   paste        -> open          0.30  0.1 V up, 0.1 Ctrl up, pause, Enter down
//   open         -> paste         0.50  pause after Enter, send's 0.15, input's 0.15, Ctrl, 0.1, V down
//   paste        -> send          0.30  0.1 V up, 0.1 Ctrl up, pause, Ctrl and Enter down together
//   send         -> paste         0.50  pause, send's 0.15, input's 0.15, Ctrl, 0.1, V down
//   send         -> focus         0.90  pause, the contact's 0.15, click's 0.15, the 0.5 s pointer move
// Before the first reply come the contact's 0.15, the click's 0.15 and the glide's 0.5; after the
// last send, its pause. A dropped or doubled wait moves a gap by 0.1 s at least.
std::optional<int> choreographyGapMs(ReplyKind from, ReplyKind to)
{
    static const std::map<std::pair<ReplyKind, ReplyKind>, int> gaps{
        {{ReplyKind::Focus, ReplyKind::SearchFocus}, 350}, {{ReplyKind::SearchFocus, ReplyKind::Paste}, 550},
        {{ReplyKind::Paste, ReplyKind::Open}, 300},        {{ReplyKind::Open, ReplyKind::Paste}, 500},
        {{ReplyKind::Paste, ReplyKind::Send}, 300},        {{ReplyKind::Send, ReplyKind::Paste}, 500},
        {{ReplyKind::Send, ReplyKind::Focus}, 900},
    };
    const auto found = gaps.find({from, to});
    if (found == gaps.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace pakto::standin
