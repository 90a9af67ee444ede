#pragma once

// State, error kinds and event shapes shared by the panel links.

#include <QString>
#include <functional>

#include "foundation/enumtype.h"

class QObject;

QUENBY_ENUM(TConnectionStatusType, ctTryingToConnect, ctConnected, ctTryingToDisconnect,
            ctDisconnected, ctInSession, ctError, ctBusy)

QUENBY_ENUM(TComErrorType, etTimeOut, etGeneralError, etDisconnectError, etConnectError,
            etWrongPanelBrand, etWrongPanelType, etWrongPassword, etRetryFailed,
            etWrongPanelFWVersion, etNone)

// Filters of the device status and sensitivity report requests; the request carries the
// ordinal.
QUENBY_ENUM(TVexoDeviceStatus, dsAll, dsActive, dsAlarm, dsSupervisory, dsTrouble, dsDisabled,
            dsOther)
QUENBY_ENUM(TVexoDeviceSensitivity, dsAllSensitivity, dsGT20, dsGT80)

// A reply's content: the reply from the byte after its tag on.
using TDataReadyEvent = std::function<void(const QByteArray& aStream)>;
using TComErrorEvent = std::function<void(TComErrorType ErrorId)>;
using TDisplayInfoEvent = std::function<void(const QString& DisplayInfo, bool PopupMsg)>;
using TOnInfo = std::function<void(QObject* Sender, const QString& Info)>;
using TOnError =
    std::function<void(QObject* Sender, int ErrNum, const QString& ErrMsg, bool PopUp)>;
using TLinkNotifyEvent = std::function<void(QObject* Sender)>;
