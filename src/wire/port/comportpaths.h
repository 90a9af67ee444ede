#pragma once

#include <QString>

enum class TSerialPortUse;

// The device path of serial port number `portNumber` (COM1 is 1): the value of the key
// "COM<n>" in the section "Ports" of Zorvik.INI in the data folder, else /dev/ttyS<n-1>.
QString ComPortDevicePath(int portNumber);

// The device a serial line opens: the one the user picked for the line (a USB adapter, say),
// else the device of its COM number as above. Projects and settings keep the COM number.
QString SerialDevicePath(TSerialPortUse use, int portNumber);
