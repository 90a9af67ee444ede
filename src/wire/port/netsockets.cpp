#include "wire/port/netsockets.h"

#include "foundation/modules/programmodule.h"

namespace netsockets {

const NetSockets* Library(QString& failure) {
  const auto& loaded = ProgramModuleTableOnce<NetSockets>(kNetSocketsModule, "quenby_net_sockets",
                                                          kNetSocketsVersion);
  failure = loaded.failure;
  return loaded.table;
}

}  // namespace netsockets
