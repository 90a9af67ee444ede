#include "reports/vexodiff/diffdevicedocuments.h"

#include <exception>

#include "model/panels/records/devicerecordcodec.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexoloop.h"
#include "reports/vexodiff/difflog.h"

using namespace loopsdoc;

namespace {

// One attribute of a written element and the property whose display text it takes.
struct DiffAttribute {
  const char* attribute;
  const char* property;
  // Whose value texts the value reads in, when not its own.
  const char* textsOf = nullptr;
};

// In writing order.
constexpr DiffAttribute kLoopAttributes[] = {
    {"Mapping", "Mapping"}, {"LoopClass", "Loop_Class"}, {"FastGroupRange", "Fast_Group_Range"}};

constexpr DiffAttribute kDeviceAttributes[] = {
    {"Model", "Model"},
    {"DeviceType", "Device_Type"},
    {"SerialNumber", "Serial_Number"},
    {"MessageLine1", "Message_Line_1"},
    {"MessageLine2", "Message_Line_2"},
};

constexpr DiffAttribute kDetectorAttributes[] = {
    {"Sensitivity", "Sensitivity"},   {"AltSensitivity", "Alt_Sensitivity"},
    {"PreAlarm", "Pre_Alarm"},        {"AltPreAlarm", "Alt_Pre_Alarm"},
    {"FollowOption", "Follow_Option"}, {"Latched", "Latched"},
    {"BaseType", "Base"},             {"Follow_CO", "Follow_CO"},
};

constexpr DiffAttribute kEveryDeviceAttributes[] = {
    {"Verification", "Verification"},
    {"AltVerification", "Alt_Verification"},
    // An operation is a device type, and reads as one: a module of several addresses gives
    // its further addresses the device types' texts only, where a module read from the panel
    // has them for its operation too, and one form must meet the other.
    {"Operation", "Operation", "Device_Type"},
    {"AltOperation", "AltOperation"},
    {"Coder1", "Coder1"},
    {"Coder2", "Coder2"},
    {"Coder3", "Coder3"},
    {"Coder4", "Coder4"},
    {"CorrelationIN1", "Correlation_IN1"},
    {"CorrelationIN2", "Correlation_IN2"},
    {"CorrelationOUT", "Correlation_OUT"},
    {"TroubleCorrelation", "Trouble_Correlation"},
    {"PreAlarmCorrelation", "Pre_Alarm_Correlation"},
    {"Zone", "Zone"},
    {"UserKey", "User_Key"},
    {"UserKeyType", "User_Key_Type"},
    {"UserKeyFunction", "User_Key_Function"},
    {"SecZone", "SecZone"},
};

constexpr DiffAttribute kEventAttributes[] = {
    {"Name", "Event"},          {"LCD", "LCD"},
    {"Printer", "Printer"},     {"Account", "Telco_Account"},
    {"IPAccount", "IP_Account"}, {"CID", "CID"},
};

template <class Element, size_t N>
void writeAttributes(TPropBase* object, const Element& element, const DiffAttribute (&table)[N]) {
  for (const DiffAttribute& each : table)
    SetAttribute(element, QLatin1String(each.attribute),
                 DiffDisplayValue(object, QLatin1String(each.property),
                                  each.textsOf ? QLatin1String(each.textsOf) : QString()));
}

void addDevice(TVexoPanel& panel, int loop, int address, const TXMLDevicesType& devices) {
  const TXMLDeviceType element = devices.Add();
  element.Set_Address(QString::number(address));
  if (TPropDevice* device = panel.GetDeviceByAddr(loop, address)) {
    FillDiffDevice(device, element);
  } else {
    element.Set_Kind(QStringLiteral("None"));
    element.Get_Events();
  }
}

TXMLLoopType addLoop(TVexoPanel& panel, int loop, const TXMLLoopsType& document) {
  const TXMLLoopType element = document.Add();
  element.Set_Num(QString::number(loop));
  writeAttributes(panel.GetPropLoop(loop), element, kLoopAttributes);
  return element;
}

}  // namespace

QString DiffDisplayValue(TPropBase* object, const QString& propName, const QString& textsOf) {
  if (!object || !object->HasProperty(propName)) return {};
  try {
    return object->DisplayValue(textsOf.isEmpty() ? propName : textsOf,
                                object->GetPropValue(propName));
  } catch (const std::exception& error) {
    qCWarning(lcVexoDiff) << "cannot read" << propName << "of" << object->objectName() << ":"
                          << error.what();
    return {};
  }
}

void FillDiffDevice(TPropDevice* device, const TXMLDeviceType& element) {
  const bool detector = dynamic_cast<TPropDetector*>(device) != nullptr;
  element.Set_Kind(detector ? QStringLiteral("Detector") : QStringLiteral("Module"));
  writeAttributes(device, element, kDeviceAttributes);
  // The serial number as the panel holds it once written: a device of the Tarn-series
  // programs without one is given the number the panel makes of its address, and a read
  // brings that back.
  SetAttribute(element, QStringLiteral("SerialNumber"), WrittenSerialNumber(*device));
  if (detector) writeAttributes(device, element, kDetectorAttributes);
  writeAttributes(device, element, kEveryDeviceAttributes);
  const TXMLEventsType events = element.Get_Events();
  const int count = device->Event_Notification_Count() - (detector ? 0 : 1);
  for (int eventId = 1; eventId <= count; ++eventId)
    writeAttributes(device->GetEventNotification(eventId), events.Add(), kEventAttributes);
}

void BuildDiffDeviceDocuments(TVexoPanel& actual, TVexoPanel& expected,
                              const TXMLLoopsType& actualDocument,
                              const TXMLLoopsType& expectedDocument) {
  const int loops = actual.GetNumOfLoop();
  const int addresses = actual.MaxDevicePerLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    const TXMLDevicesType expectedDevices = addLoop(expected, loop, expectedDocument).Get_Devices();
    const TXMLDevicesType actualDevices = addLoop(actual, loop, actualDocument).Get_Devices();
    for (int address = 1; address <= addresses; ++address) {
      addDevice(expected, loop, address, expectedDevices);
      addDevice(actual, loop, address, actualDevices);
    }
  }
}
