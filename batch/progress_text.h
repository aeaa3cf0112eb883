#pragma once
// How a batch's progress reads in the status bar and in the window title.

#include <QString>

#include "send_batch.h"

namespace pakto {

// 「正在发送 3/200 到 微信（WeChat.exe）：张小明（第 1/2 条消息） 已用 0:07 剩余 12:13」: the client's program, then
// the message under way, or the next one while the chat is opened. Time used is rounded down and time left up, so 0:00
// left means done. While the client has not yet read a paste:
// 「等待微信读取粘贴的文字…… 3/200：张小明 已用 0:09 剩余 12:13」, the time left held where it was.
QString progressLine(const BatchProgress& progress, const QString& contact);
// What Windows' shutdown screen says of the running batch: "正在发送 3/200".
QString shutdownReason(const BatchProgress& progress);
// What it says once the session's end has stopped a batch: 「发送已停止：已发送 3/200 位联系人」.
QString cutShortReason(int served, int contacts);
// 「Pakto主界面 – 3/200」
QString titleWithProgress(const QString& title, const BatchProgress& progress);
// 「发送完毕 3/3 已用 0:11」 or 「发送已停止 1/3 已用 0:04」
QString endLine(const BatchProgress& progress, bool stopped);
// 0:07, 12:13, 1:02:03
QString clockText(Duration d, bool roundUp);

}  // namespace pakto
