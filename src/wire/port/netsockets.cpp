/*
 * Fetches the socket module's function table through the shared program-module loader.
 */
#include "wire/port/netsockets.h"

#include "foundation/modules/programmodule.h"

namespace netsockets {

const NetSockets* Library(QString& failure) {
  const auto& loaded = ProgramModuleTableOnce<NetSockets>(kNetSocketsModule, kNetSocketsEntry,
                                                          kNetSocketsVersion);
  // Assigned on success too, replacing the caller's earlier text.
  failure = loaded.failure;
  return loaded.table;
}

}  // namespace netsockets
