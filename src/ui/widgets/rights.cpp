#include "ui/widgets/rights.h"

#include <array>

namespace {

struct RightRow {
  TRight right;
  // Administrator, Owner, Editor, Operator, Visitor.
  std::array<bool, 5> granted;
};

constexpr bool Y = true;
constexpr bool N = false;

// clang-format off
constexpr RightRow kRights[] = {
    //                                        A  O  E  P  V
    {TRight::ManageUsersAndProjects,        {Y, N, N, N, N}},
    {TRight::CreateProjects,                {Y, Y, N, N, N}},
    {TRight::EditProjectTree,               {Y, Y, N, N, N}},
    {TRight::MigratePanel,                  {Y, N, N, N, N}},
    {TRight::SaveProject,                   {Y, Y, Y, N, N}},
    {TRight::ChangeValues,                  {Y, Y, Y, N, N}},
    {TRight::Communicate,                   {Y, Y, Y, Y, N}},
    {TRight::UseDeviceLoopGroups,           {Y, Y, Y, Y, N}},
    {TRight::ClearDeviceStatusHistory,      {Y, Y, Y, Y, N}},
    {TRight::SystemReports,                 {Y, N, N, N, N}},
    {TRight::RevealPasswords,               {Y, N, N, N, N}},
};
// clang-format on

// Each right once, in the order of the enumeration: checked when the program is built.
constexpr bool rowsInOrder() {
  for (int i = 0; i < int(std::size(kRights)); ++i)
    if (int(kRights[i].right) != i) return false;
  return int(std::size(kRights)) == int(TRight::RevealPasswords) + 1;
}
static_assert(rowsInOrder(), "one row per right, in the order of TRight");

}  // namespace

bool HasRight(TAuthority authority, TRight right) {
  const int user = static_cast<int>(authority);
  if (user < 0 || user >= 5) return false;
  return kRights[static_cast<int>(right)].granted[user];
}
