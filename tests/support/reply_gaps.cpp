#include "reply_gaps.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "automation_context.h"
#include "myfuction.h"
#include "recording_desktop.h"

namespace pakto::standin {

namespace {

// The stand-in replies to the key-down (or button-down) that acts: the click, the F of Ctrl+F, the V
// of Ctrl+V, Enter alone (the search's) and Enter with Ctrl (a send).
std::optional<ReplyKind> replyTo(const std::string& event, bool controlDown) {
    if (event == "button down") return ReplyKind::Focus;
    if (event == "down F") return ReplyKind::SearchFocus;
    if (event == "down V") return ReplyKind::Paste;
    if (event == "down Enter") return controlDown ? ReplyKind::Send : ReplyKind::Open;
    return std::nullopt;
}

int millisecondsOf(Duration d) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

struct Reply {
    ReplyKind kind;
    Duration at;
};

struct Rehearsal {
    std::vector<Reply> replies;
    Duration end{0};
};

// A contact's turn as the batch runs it.
void runTurn(AutomationContext& automation, const std::string& contact, const std::vector<std::string>& texts) {
    const std::vector<Pasted> messages(texts.begin(), texts.end());
    myfuction::contact_turn(automation, myfuction::steps::contact_turn(contact, messages), [] {});
}

// Two contacts' turns, the first with two messages, run on a virtual clock: every pair of replies a
// batch makes follows one after the other in it.
Rehearsal rehearse() {
    RecordingDesktop desktop;
    AutomationContext automation(desktop);
    for (const auto& [contact, texts] : {std::pair<std::string, std::vector<std::string>>{"A", {"m1", "m2"}},
                                         std::pair<std::string, std::vector<std::string>>{"B", {"m1"}}})
        runTurn(automation, contact, texts);
    Rehearsal rehearsal{{}, desktop.elapsed()};
    bool controlDown = false;
    for (const RecordedEvent& e : desktop.events()) {
        if (e.what == "down Ctrl" || e.what == "up Ctrl") controlDown = e.what == "down Ctrl";
        if (const auto kind = replyTo(e.what, controlDown)) rehearsal.replies.push_back({*kind, e.at});
    }
    return rehearsal;
}

const Rehearsal& rehearsal() {
    static const Rehearsal once = rehearse();
    return once;
}

}  // namespace

std::optional<int> choreographyGapMs(ReplyKind from, ReplyKind to) {
    static const std::map<std::pair<ReplyKind, ReplyKind>, int> gaps = [] {
        std::map<std::pair<ReplyKind, ReplyKind>, int> found;
        const std::vector<Reply>& replies = rehearsal().replies;
        for (std::size_t i = 1; i < replies.size(); ++i)
            found.emplace(std::pair{replies[i - 1].kind, replies[i].kind},
                          millisecondsOf(replies[i].at - replies[i - 1].at));
        return found;
    }();
    const auto found = gaps.find({from, to});
    if (found == gaps.end()) return std::nullopt;
    return found->second;
}

// A client that reads each paste a second after its V went down, long after the V was let go.
int gapAfterLateReadMs() {
    static const int gap = [] {
        RecordingDesktop desktop;
        desktop.pasteReadDelay = std::chrono::seconds(1);
        AutomationContext automation(desktop);
        runTurn(automation, "A", {"m"});
        const Duration lastRead = desktop.clipboardReadsDone().back().at;
        const auto& events = desktop.events();
        const auto send =
            std::find_if(events.rbegin(), events.rend(), [](const RecordedEvent& e) { return e.what == "down Enter"; });
        return millisecondsOf(send->at - lastRead);
    }();
    return gap;
}

int waitsBeforeFirstReplyMs() { return millisecondsOf(rehearsal().replies.front().at); }

int waitsAfterLastReplyMs() { return millisecondsOf(rehearsal().end - rehearsal().replies.back().at); }

}  // namespace pakto::standin
