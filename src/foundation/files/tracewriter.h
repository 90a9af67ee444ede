#pragma once

#include <functional>

// The writes of traces (the record copies of a panel read or write) can leave the thread
// that runs an operation's requests: between DeferTraceWrites and the next SyncRenamedFiles
// (or SyncRenamedFilesLater), a trace write posted here runs in order on one writer thread of
// its own, so that a request never waits for the disk; SyncRenamedFiles waits for every posted
// write before it syncs, SyncRenamedFilesLater has the writer thread sync after them.
// Outside that span a posted write runs at once, on the caller's thread.
void DeferTraceWrites();
// Runs `write` now, or queues it for the writer thread while writes are deferred. The write
// reports its own failure: nothing it throws reaches the caller.
void PostTraceWrite(std::function<void()> write);
// Waits until every queued write has run, and ends the deferral.
void FinishTraceWrites();
// Ends the deferral without waiting: `then` runs on the writer thread after every write
// queued so far. FinishTraceWrites waits for it too.
void FinishTraceWritesLater(std::function<void()> then);
