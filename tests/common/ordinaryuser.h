#pragma once

#include <QString>
#include <functional>

// Result of asOrdinaryUser when root cannot become an unprivileged user on this machine; the
// caller then skips.
constexpr int kNoOrdinaryUser = 77;

// Runs `check` where file permissions bind, and returns what it returns. An ordinary user
// runs it directly. Root, who reads and deletes past any permission, runs it in a child
// process that hands `folder` to an unprivileged user and becomes that user; where root
// cannot do so, the result is kNoOrdinaryUser.
// The check's result must fit in an exit status (0 to 255).
int asOrdinaryUser(const QString& folder, const std::function<int()>& check);
