#pragma once

// Enumerations shared by every layer. Their value names are the texts stored in documents.

#include "foundation/enumtype.h"

QUENBY_ENUM(TNoYes, No, Yes)

QUENBY_ENUM(TLanguage, EN_US, FR_CA, ES_CO, PT_BR)

// The product channel; 3 to 6 are the addressable channels.
QUENBY_ENUM(TChannel, Harnel, Mavro, Tarn, Vexo_Tarn, Vexo_Mavro, Vexo_Yorl, Vexo_Fennic)

QUENBY_ENUM(TPanelType, Brell302, Brell502, Brell1004, Tarn3, Tarn5, Tarn10, Korr302, Korr502,
            Korr1004, Sundle302, Sundle502, Sundle1004, Tarn64, Tarn254, Tarn1000, Pelm64,
            Pelm500, Pelm1000, Olvar1, Olvar2, Olvar4, Quarn64, Quarn250)

// How an addressable panel is reached.
QUENBY_ENUM(TConnectionType, ctModem, ctComPort, ctTcpIp)

inline bool isAddressableChannel(TChannel channel) {
  return static_cast<int>(channel) >= static_cast<int>(TChannel::Vexo_Tarn);
}
