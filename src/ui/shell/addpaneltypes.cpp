/*
 * Looks up the panel type for a menu tag in a table with one row per product channel, after
 * handling the tags that do not depend on the channel.
 */
#include "ui/shell/addpaneltypes.h"

namespace {

struct ChannelModels {
  TChannel channel;
  // Tags 6 to 8, then 9 to 11 (nullopt: none).
  TPanelType conventional[3];
  // A row written with {} here leaves all three empty, so tags 9 to 11 give nullopt on that
  // channel.
  std::optional<TPanelType> addressable[3];
};

using P = TPanelType;
// clang-format off
const ChannelModels kModels[] = {
    {TChannel::Harnel,      {P::Sundle302, P::Sundle502, P::Sundle1004}, {}},
    {TChannel::Mavro,       {P::Korr302, P::Korr502, P::Korr1004}, {}},
    {TChannel::Tarn,        {P::Tarn3, P::Tarn5, P::Tarn10}, {}},
    {TChannel::Vexo_Tarn,   {P::Tarn3, P::Tarn5, P::Tarn10}, {P::Tarn64, P::Tarn254, P::Tarn1000}},
    {TChannel::Vexo_Mavro,  {P::Korr302, P::Korr502, P::Korr1004}, {P::Pelm64, P::Pelm500, P::Pelm1000}},
    {TChannel::Vexo_Yorl,   {P::Korr302, P::Korr502, P::Korr1004}, {P::Olvar1, P::Olvar2, P::Olvar4}},
    {TChannel::Vexo_Fennic, {P::Sundle302, P::Sundle502, P::Sundle1004}, {P::Quarn64, P::Quarn250, std::nullopt}},
};
// clang-format on

}  // namespace

std::optional<TPanelType> AddPanelTypeOf(int tag, TChannel channel) {
  static const TPanelType kBrell[] = {P::Brell302, P::Brell502, P::Brell1004};
  // Answered before the channel is looked at, so these tags work on every channel, even one
  // without a row: tag 4 is Brell502.
  if (tag >= 3 && tag <= 5) return kBrell[tag - 3];
  for (const ChannelModels& row : kModels) {
    if (row.channel != channel) continue;
    // The first tag of each group is subtracted to get the index: on Vexo_Fennic, tag 7 gives
    // Sundle502 and tag 10 gives Quarn250.
    if (tag >= 6 && tag <= 8) return row.conventional[tag - 6];
    if (tag >= 9 && tag <= 11) return row.addressable[tag - 9];
  }
  return std::nullopt;
}
