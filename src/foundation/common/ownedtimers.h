#pragma once

#include <QObject>

// What a line, a session or an operation sets going ends with it: every timer such an object
// keeps is its child, and this one call stops them all, a timer added to it later included.
// A timer left running would act, once its time is up, for a line or session already closed
// (a time-out reported, a request resent, a poll sent over nothing).
void StopOwnedTimers(QObject& owner);

// How many of the timers `owner` keeps are running; 0 once StopOwnedTimers has run.
int RunningOwnedTimers(const QObject& owner);
