#pragma once

#include <QString>

// The device path of serial port number `portNumber` (COM1 is 1): the value of the key
// "COM<n>" in the section "Ports" of Zorvik.INI in the data folder, else /dev/ttyS<n-1>.
QString ComPortDevicePath(int portNumber);
