#pragma once
// What the user reads when a batch stops part-way: why it stopped, who got their messages and how far
// the interrupted contact got. Every stop is worded here and nowhere else: the automation and its
// backends say why in a kind and its data (a PlatformFailure for what the platform could not do), and
// each kind and each platform reason has its sentence here, visited with no catch-all, so that a new
// one does not build until it is worded. An exception from outside them (an InternalError) gets a
// sentence of its own, which says no more than that: its detail is for developers.

#include <QString>
#include <optional>

#include "send_batch.h"

namespace pakto {

QString failureTitle();
// Why the batch stopped, as the box's first paragraph says it.
QString failureCause(const AutomationError& error);
QString failureMessage(const BatchStopped& stop, const Batch& batch);
// The 「警告」 for a batch refused before its first click (NoClientAtPoint): what lies at (16, 16) and
// what to do.
QString clientPointWarning(const NoClientAtPoint& refused);
// What the terminal is told when the desktop ended under the tool (`what` names how: "SIGTERM"), where
// no box can be read any more: whether a batch ran, where it stopped and who was served. `stop` is
// empty when no batch ran or when it had just run through; `ran` says which.
QString desktopEndReport(const QString& what, bool ran, const std::optional<BatchStopped>& stop, const Batch& batch);
// "Shift、Alt": modifier keys as their caps name them.
QString modifierNames(ModifierSet keys);

}  // namespace pakto
