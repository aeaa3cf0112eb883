#pragma once
// What 「发送信息」 would do with the form as it stands, for the status bar before it is pressed: the
// batch it would run and how long that takes, or the first thing it would refuse. It asks the very
// checks Send runs and the very plan the batch's time left counts down from, so that the bar and Send
// never disagree, and a check added to Send shows here with no change.

#include <QString>

#include "request_checks.h"

namespace pakto {

// 「将向 200 位联系人各发送 3 条消息，预计用时 12:13」, or the warning Send would show, shortened. Two
// contact lines alike only in width or case are refused here as Send first refuses them: only its box
// can be told to send them as typed, and that holds for the one batch it starts.
QString sendPreview(const SendRequest& request);

// A warning's first clause: what is wrong and where (「联系人列表第 37 行为空白」), without the advice
// that follows the first comma, which the box gives once Send is pressed.
QString shortWarning(const QString& warning);

}  // namespace pakto
