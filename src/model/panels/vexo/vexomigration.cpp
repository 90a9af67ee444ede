// Migration of a two-loop panel to the four-loop model of its family.

#include <QStringList>

#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/upgrade/converterdoc.h"
#include "model/panels/vexo/vexopanel.h"

using vexoupgrade::attr;
using vexoupgrade::intAttr;
using vexoupgrade::setAttr;

namespace {

// The Tarn1000 puts modules 200 addresses above its detectors.
constexpr int kModuleOffset = 200;
constexpr int kLastAddress = 125;
// An RZI module takes 18 addresses; starting above 108 it would pass 125.
constexpr int kRZIAddresses = 18;
// 125 - 18 + 1 = 108: a module starting there ends exactly on 125.
constexpr int kLastRZIStart = kLastAddress - kRZIAddresses + 1;

// The model's name without its brand: the part after the first "_".
QString deviceName(const QString& model) {
  const QStringList parts = model.split(u'_');
  return parts.size() > 1 ? parts[1] : QString();
}

// The third part is joined only after "IDC" or "2": "A_IDC_6" gives "IDC6" and "A_2_4" gives "24",
// while "A_IDC" stays "IDC".
QString moduleName(const QString& model) {
  const QStringList parts = model.split(u'_');
  const QString name = deviceName(model);
  if ((name == QLatin1String("IDC") || name == QLatin1String("2")) && parts.size() > 2)
    return name + parts[2];
  if (name == QLatin1String("WS")) return QStringLiteral("IDCWS");
  return name;
}

// The deleted devices of one loop, as the second warning lists them.
class DeletedList {
 public:
  // Only the first entry can take the plain form; later ones are led by " , " and use the
  // translated word. Two calls give "X (address 126) , Y (Address 127)" where that word has no
  // translation.
  void add(const QString& name, int address, bool plainFirst) {
    const QString addressText = TranslateString(QStringLiteral("Address"));
    if (text_.isEmpty()) {
      text_ = plainFirst ? QStringLiteral("%1 (address %2)").arg(name).arg(address)
                         : QStringLiteral("%1 (%2 %3)").arg(name, addressText).arg(address);
    } else {
      text_ += QStringLiteral(" , %1 (%2 %3)").arg(name, addressText).arg(address);
    }
  }
  QString& text() { return text_; }

 private:
  QString text_;
};

QString loopSuffix(int loop) {
  // The number goes in after translation, so the text looked up is the same for every loop.
  return TranslateString(QStringLiteral(" of Loop %d")).replace(QLatin1String("%d"),
                                                                 QString::number(loop));
}

// Each argument becomes one line; neighbouring literals with no comma between them form a single
// argument.
QString lines(std::initializer_list<const char*> parts) {
  QStringList list;
  for (const char* part : parts) list << QString::fromLatin1(part);
  return list.join(u'\r');
}

}  // namespace

// Writes the new model and saves at once; a failed save returns false with the reason in fError.
// Device addresses are not touched here: Migrate_TarnModuleAddress moves them.
bool TVexoPanel::MigrateToNewPaneltype(const QString& sPanelType) {
  const QString oldModel = fXMLVexoPanel.Get_Model();
  fXMLVexoPanel.Set_Model(sPanelType);
  try {
    fXMLVexoPanel.OwnerDocument().saveToFile();
  } catch (const QuenbyError& error) {
    // The file keeps the old model; so does the document, or a later save would migrate it
    // behind the caller's back.
    fXMLVexoPanel.Set_Model(oldModel);
    fError = error.text();
    return false;
  }
  return true;
}

// Edits the document in two passes, detectors and then modules, and afterwards tells the user what
// moved and what was deleted. The modules must still have their old addresses: one already moved
// to 205 would count as above 125 and be deleted.
void TVexoPanel::Migrate_TarnModuleAddress() {
  const int loopsInUse = intAttr(fXMLVexoPanel.node(), "NumberOfLoop");
  const vexodoc::TXMLLoopsType loops = fXMLVexoPanel.Get_Devices().Get_Loops();
  DeletedList deleted[2];
  // There are two lists, for loops 1 and 2; the test keeps any other loop number from indexing
  // past them.
  auto record = [&deleted](int loop, const QString& name, int address, bool plainFirst) {
    if (loop == 1 || loop == 2) deleted[loop - 1].add(name, address, plainFirst && loop == 1);
  };

  // Detectors stay where they are; those above 125 have no place.
  for (int k = 1; k <= loopsInUse; ++k) {
    const vexodoc::TXMLDetectorsType list = loops.Get_Loop(k - 1).Get_Detectors();
    for (int position = 0; position < list.Count();) {
      const pugi::xml_node detector = list.Get_Detector(position).node();
      const int start = intAttr(detector, "StartAddress");
      if (start <= kLastAddress) {
        ++position;
        continue;
      }
      // The name is read before the deletion, while the element is still there.
      const QString name = deviceName(attr(detector, "Model"));
      // Comparing the counts keeps the walk from standing on an undeleted detector for ever. With
      // detectors at 120, 126 and 127, position stays 1 while 126 and then 127 are removed.
      const int before = list.Count();
      DeleteDevice(k, start, true);
      record(k, name, start, true);
      // The next detector moved into this position, unless nothing was deleted.
      if (list.Count() == before) ++position;
    }
  }

  // Modules move up by 200, or are deleted with every address they take.
  for (int k = 1; k <= loopsInUse; ++k) {
    const vexodoc::TXMLModulesType list = loops.Get_Loop(k - 1).Get_Modules();
    for (int position = 0; position < list.Count();) {
      const pugi::xml_node module = list.Get_Module(position).node();
      const QString model = attr(module, "Model");
      const bool rzi = model.contains(QLatin1String("RZI"));
      const int start = intAttr(module, "StartAddress");
      // Any text but "0" counts as a second address, an empty one included.
      const bool twoAddresses = attr(module, "ChildAddress") != QLatin1String("0");
      // A two-address module at 125 would need 126 as well, and an RZI module at 110 would reach
      // 127.
      if (start > kLastAddress || (start == kLastAddress && twoAddresses) ||
          (rzi && start > kLastRZIStart)) {
        const int address = intAttr(module, "Address");
        const int before = list.Count();
        // The addresses to delete run from Address, while the warning names StartAddress. An RZI
        // module whose Address is 110 has 110 to 127 deleted, one call for each.
        int count = 1;
        if (rzi)
          count = kRZIAddresses;
        else if ((k == 1 || k == 2) && twoAddresses)
          count = 2;
        for (int a = address; a < address + count; ++a) DeleteDevice(k, a, true);
        record(k, moduleName(model), start, false);
        if (list.Count() == before) ++position;
        continue;
      }
      // A module that stays starts at 125 at most, so its new start is at most 325.
      setAttr(module, "StartAddress", QString::number(start + kModuleOffset));
      setAttr(module, "Address", QString::number(intAttr(module, "Address") + kModuleOffset));
      // 0 stands for no parent and must stay 0; adding 200 would turn it into a link to address
      // 200. The child address follows the same rule.
      if (const int parent = intAttr(module, "ParentAddress"); parent > 0)
        setAttr(module, "ParentAddress", QString::number(parent + kModuleOffset));
      if (const int child = intAttr(module, "ChildAddress"); child > 0)
        setAttr(module, "ChildAddress", QString::number(child + kModuleOffset));
      ++position;
    }
  }
  fXMLVexoPanel.Refresh();

  prompt().warning(TranslateString(lines({
      "Tarn254 to Tarn1000 migration will limit the Devices/Modules addresses from 1-125/201-325.",
      "Module addresses from 1 to 125 will be reassigned to new addresses 201 to 325 in Tarn1000 "
      "project.",
      "New module address in Tarn1000 project = old module address in Tarn254 project + 200.",
      "Ex: If old module address in Tarn254 project 105,then new module address = 105 + 200 = "
      "305.",
  })));

  // These are references, so the suffixes go into the lists themselves. One deletion on each loop
  // reads "X (address 126) of Loop 1 and Y (Address 127) of Loop 2." when untranslated.
  QString& list1 = deleted[0].text();
  QString& list2 = deleted[1].text();
  if (!list1.isEmpty()) list1 += loopSuffix(1);
  if (!list2.isEmpty()) {
    if (!list1.isEmpty()) list1 += TranslateString(QStringLiteral(" and "));
    list2 += loopSuffix(2) + u'.';
  }
  const QString deletedText = list1 + list2;
  // The warning above appears on every run, this one only when a deletion was listed. The list
  // replaces %s after translation, so the text looked up does not vary with the devices.
  if (!deletedText.isEmpty()) {
    prompt().warning(TranslateString(lines({
                         "Tarn254 to Tarn1000 migration will limit the Devices/Modules addresses "
                         "from 1-125/201-325.",
                         "Due to migration Devices/Modules at addresses 126 && 127 will be deleted "
                         "and need to be reconfigured.",
                         "%s are deleted.Please reconfigure from panel again.",
                     }))
                         .replace(QLatin1String("%s"), deletedText));
  }
}
