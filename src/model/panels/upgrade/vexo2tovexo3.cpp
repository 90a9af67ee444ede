/*
 * Rewrites a panel document of data version 2 into version 3 in place. Detectors and modules get a
 * StartAddress, notifications lose two attributes, and the single IP receiver gives way to a list
 * of eight IP settings. The old dialer and account are copied into the new list before the old
 * dialer is removed. The notifications are walked a second time to recode their IP account.
 */
#include "model/panels/upgrade/converterdoc.h"
#include "model/panels/upgrade/vexoconverters.h"

using namespace vexoupgrade;

namespace {

constexpr int kIPSettings = 8;
constexpr const char* kDialerAttributes[] = {"ReceiverType", "ReceiverNumber", "LineNumber",
                                             "HelloTime", "TimeOut", "BytePool"};
constexpr const char* kAccountAttributes[] = {"Number", "IP", "TCPIPPort", "AccountRestoration",
                                              "AccountReporting"};

// A device of several addresses starts at the lowest of its addresses.
void setStartAddress(pugi::xml_node device) {
  // A parent or child address of 0 counts as none, and the child is looked at just when the parent
  // does not lower the start. Address 12 with parent 10 starts at 10; address 12 with parent 0 and
  // child 11 starts at 11; address 5 with neither stays at 5.
  const int address = intAttr(device, "Address");
  const int parent = intAttr(device, "ParentAddress");
  const int child = intAttr(device, "ChildAddress");
  int start = address;
  if (parent > 0 && parent < address)
    start = parent;
  else if (child > 0 && child < address)
    start = child;
  setAttr(device, "StartAddress", QString::number(start));
}

void copyAttributes(pugi::xml_node from, pugi::xml_node to, const auto& names) {
  for (const char* name : names) setAttr(to, name, attr(from, name));
}

}  // namespace

void TVexo2ToVexo3::Execute() {
  const vexodoc::TXMLVexoPanelType& panel = fXMLVexoPanel;
  for (const pugi::xml_node loop : loops(panel)) {
    for (const pugi::xml_node detector : detectors(loop)) setStartAddress(detector);
    for (const pugi::xml_node module : modules(loop)) setStartAddress(module);
  }

  for (const pugi::xml_node event : allNotifications(panel)) {
    removeAttr(event, "Act42");
    removeAttr(event, "Res42");
  }

  // One receiver becomes eight IP reporting paths; the models without a network card had no
  // receiver to keep.
  pugi::xml_node root = panel.node();
  const pugi::xml_node oldDialer = root.child("IPDialer");
  // The account may sit inside the dialer or directly under the root, and the dialer's own is
  // preferred. Asking a missing node for a child yields another empty node, so the chain needs no
  // checks.
  pugi::xml_node oldAccount = oldDialer.child("IPAccounts").child("IPAccount");
  if (!oldAccount) oldAccount = root.child("IPAccounts").child("IPAccount");
  const QString model = attr(root, "Model");
  const vexodoc::TXMLIPSettingsType settings = panel.Get_IPSettings();
  int first = 0;
  if (model != QLatin1String("Olvar1") && model != QLatin1String("Olvar2")) {
    const vexodoc::TXMLIPSettingType setting = settings.Add();
    copyAttributes(oldDialer, setting.Get_IPDialer().node(), kDialerAttributes);
    copyAttributes(oldAccount, setting.Get_IPAccount().node(), kAccountAttributes);
    first = 1;
  }
  // Must follow the copying above: oldAccount may lie inside this element, and both handles are
  // dead once it is removed.
  root.remove_child("IPDialer");
  // Gives each filler its own port, the digit repeated four times. After a kept receiver the seven
  // fillers run from 2222 to 8888; on the models without one, eight run from 2222 to 9999.
  int counter = 2;
  for (int i = first; i < kIPSettings; ++i, ++counter) {
    const vexodoc::TXMLIPSettingType setting = settings.Add();
    const vexodoc::TXMLIPDialerType dialer = setting.Get_IPDialer();
    dialer.Set_ReceiverType(QStringLiteral("Inactive"));
    dialer.Set_ReceiverNumber(QStringLiteral("2"));
    dialer.Set_LineNumber(QStringLiteral("2"));
    dialer.Set_HelloTime(QStringLiteral("25"));
    dialer.Set_TimeOut(QStringLiteral("40"));
    dialer.Set_BytePool(QString(32, u'0'));
    const vexodoc::TXMLIPAccountType account = setting.Get_IPAccount();
    account.Set_Number(QStringLiteral("FFFF"));
    account.Set_IP(QString::fromLatin1(vexodoc::kDefaultReceiverAddress));
    account.Set_TCPIPPort(QString::number(counter).repeated(4));
    account.Set_AccountRestoration(QStringLiteral("Yes"));
    account.Set_AccountReporting(QStringLiteral("Device"));
  }

  // The IP account of a notification becomes a membership byte: none, or all accounts.
  for (const pugi::xml_node event : allNotifications(panel)) {
    // Values other than these two names stay as they are.
    if (attr(event, "IPAccount") == QLatin1String("None"))
      setAttr(event, "IPAccount", QStringLiteral("0"));
    if (attr(event, "IPAccount") == QLatin1String("Account_1"))
      setAttr(event, "IPAccount", QStringLiteral("255"));
  }

  finish();
}
