// The check of stored values over a panel's devices, which looks over each device element's
// attributes at once: a value stored where the last element of its kind held another
// attribute, a value a hand gave twice, and every value name of every device setting set to
// none of its values, each on a device that is not the first of its kind; a file whose
// devices' names the parse found alike, one device of it holding a bad value; and a file
// holding every kind of fault in every kind of element, checked with the look and with every
// value read through the panel, which must say and put back the same.
#include <QRegularExpression>
#include <functional>
#include <pugixml.hpp>

#include "foundation/quenbyerror.h"
#include "model/properties/storedvalues.h"

#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"

namespace {

class StoredValueCheck : public VexoDevicePanel {
 protected:
  StoredValueCheck() {
    // Detectors at 1 to 3, modules at 11 to 13.
    for (int n = 1; n <= 3; ++n) {
      EXPECT_TRUE(panel.AddDevice(1, n, TDeviceModel::Drosk_PS, true, 1));
      EXPECT_TRUE(panel.AddDevice(1, 10 + n, TDeviceModel::Drosk_MM1, true, 1));
    }
  }
  // The n-th detector or module.
  TPropDevice& device(int n, bool detector) {
    TPropDevice* found = panel.GetDeviceByAddr(1, detector ? n : 10 + n);
    EXPECT_TRUE(found && found->IsDetector() == detector);
    return *found;
  }
  // The device's element, to be changed through the tree as a hand would: what the document
  // and the element kept of it is forgotten.
  pugi::xml_node element(int n, bool detector) {
    const XmlElement* stored = device(n, detector).StoredValueElement();
    return stored ? stored->node() : pugi::xml_node();
  }
  QStringList check() { return panel.PutBackStoredValues(opened.file); }
  static int linesOf(const QStringList& said, const QString& item) {
    return static_cast<int>(said.filter(item + QStringLiteral(": ")).size());
  }
};

// Every enumeration and Boolean a device reads from one attribute, generated from the device
// tables: each set in turn to a name none of its values has, on the second device of its
// kind, is put back with a word; the first and third devices keep theirs. (Not the model: one
// put back remakes the device as another.)
TEST_F(StoredValueCheck, EveryValueNameOfADeviceNoneOfItsValuesIsPutBack) {
  int met = 0;
  for (const bool detector : {true, false}) {
    TPropDevice* edited = &device(2, detector);
    const QString item = panel.ItemName(*edited);
    for (const TPropDesc* desc : edited->Props().namedEntries()) {
      if (desc->isReadOnly() || !desc->enumeration || desc->name == "Model") continue;
      const TStoredValueAttribute stored = edited->StoredValueAttribute(desc->relay);
      pugi::xml_node node = element(2, detector);
      ASSERT_TRUE(node);
      if (!stored.name || !node.attribute(stored.name)) continue;
      // A value only some models keep reads as nothing on the others.
      QString before;
      ASSERT_TRUE(edited->FireGetProperty(desc->relay, before));
      if (before.isEmpty()) continue;
      node.attribute(stored.name).set_value("Bogus");
      const QString caption = edited->DisplayDesc(desc->name);
      const QStringList said = check();
      // One line, naming the setting (or the one read first from the same attribute).
      EXPECT_EQ(linesOf(said, item), 1) << caption.toStdString() << '\n'
                                        << said.join('\n').toStdString();
      EXPECT_EQ(said.filter(QStringLiteral("Bogus\" is not one of its values")).size(), 1)
          << caption.toStdString();
      EXPECT_EQ(linesOf(said, panel.ItemName(device(1, detector))), 0);
      EXPECT_EQ(linesOf(said, panel.ItemName(device(3, detector))), 0);
      // Put back: a second check finds nothing.
      EXPECT_EQ(check(), QStringList()) << caption.toStdString();
      ++met;
    }
  }
  EXPECT_GE(met, 10);
}

// The stored order of one element changed (the attribute moved to the end), and an attribute a
// hand gave twice, the first one no value of its setting: the check says what reading every
// value through the panel says. (A parse refuses an attribute given twice; which of the two a
// read finds depends on the reads before it, so the look leaves such an element to the reads.)
TEST_F(StoredValueCheck, AValueMovedOrGivenTwiceIsJudgedAsTheOwnerReadsIt) {
  const struct Row {
    const char* what;
    bool twice;
  } rows[] = {{"moved", false}, {"given twice", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QStringList said[2];
    for (const bool looks : {false, true}) {
      // The first detector teaches the look its order; the third is the one edited.
      ASSERT_EQ(check(), QStringList());
      pugi::xml_node node = element(3, true);
      ASSERT_TRUE(node);
      TPropDevice& edited = device(3, true);
      const TStoredValueAttribute stored =
          edited.StoredValueAttribute(QStringLiteral("Sensitivity"));
      ASSERT_TRUE(stored.name);
      const std::string good = node.attribute(stored.name).value();
      node.remove_attribute(stored.name);
      if (row.twice) {
        node.prepend_attribute(stored.name).set_value("Bogus");
        node.append_attribute(stored.name).set_value(good.c_str());
      } else {
        node.append_attribute(stored.name).set_value("Bogus");
      }
      TStoredValueCheck::SetElementLooks(looks);
      said[looks] = check();
      TStoredValueCheck::SetElementLooks(true);
      while (node.attribute(stored.name)) node.remove_attribute(stored.name);
      node.append_attribute(stored.name).set_value(good.c_str());
    }
    EXPECT_EQ(said[true].join('\n').toStdString(), said[false].join('\n').toStdString());
    // The moved value is read where it now stands, and found; of two, at most the one read.
    const qsizetype found =
        said[true].filter(QRegularExpression("address 3: Sensitivity \"\\w*Bogus\"")).size();
    if (row.twice)
      EXPECT_LE(found, 1);
    else
      EXPECT_EQ(found, 1) << said[true].join('\n').toStdString();
  }
}

// Elements whose names the parse found alike are looked over by place alone: the value a hand
// spoiled in the third detector of a file, and an address each detector holds its own of, are
// still judged as the owner reads them.
TEST_F(StoredValueCheck, AValueSpoiledInAnElementAlikeWithTheOthersIsFound) {
  ASSERT_EQ(check(), QStringList());
  const QString attribute =
      QString::fromLatin1(device(3, true).StoredValueAttribute(QStringLiteral("Sensitivity")).name);
  ASSERT_FALSE(attribute.isEmpty());
  ASSERT_TRUE(panel.SavePanel());
  {
    pugi::xml_document text;
    ASSERT_TRUE(text.load_file(opened.file.toLocal8Bit().constData()));
    int detectors = 0;
    for (pugi::xpath_node found : text.select_nodes("//Detector"))
      if (++detectors == 3)
        found.node().attribute(attribute.toLatin1().constData()).set_value("Bogus");
    ASSERT_EQ(detectors, 3);
    ASSERT_TRUE(text.save_file(opened.file.toLocal8Bit().constData(), "  "));
  }
  const std::unique_ptr<TVexoPanel> opening = CreateVexoPanel(TPanelType::Olvar4);
  ASSERT_TRUE(opening->OpenPanel(opened.file));
  opening->Initialize();
  TVexoPanel& again = *opening;
  // The look meets what it guards against: three detectors of one number of names.
  const auto names = [&](int n) {
    TPropDevice* found = again.GetDeviceByAddr(1, n);
    const XmlElement* stored = found ? found->StoredValueElement() : nullptr;
    return stored ? stored->document()->parsedNames(stored->readNode()) : 0u;
  };
  ASSERT_NE(names(1), 0u);
  ASSERT_EQ(names(2), names(1));
  ASSERT_EQ(names(3), names(1));
  const QStringList said = again.PutBackStoredValues(opened.file);
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].contains(QStringLiteral("address 3: ")) && said[0].contains("Bogus\""))
      << said[0].toStdString();
  EXPECT_EQ(again.PutBackStoredValues(opened.file), QStringList());
}

// What one open of a panel file says and leaves, its stored values checked with the look over
// stored elements or with every value read through the panel; `edit` changes the panel before
// the check.
struct CheckedOpen {
  QStringList said;
  QByteArray document;
};
CheckedOpen openAndCheck(const QString& file, bool looks,
                         const std::function<void(TVexoPanel&)>& edit) {
  TStoredValueCheck::SetElementLooks(looks);
  CheckedOpen result;
  const std::unique_ptr<TVexoPanel> opening = CreateVexoPanel(TPanelType::Olvar4);
  EXPECT_TRUE(opening->OpenPanel(file));
  opening->Initialize();
  if (edit) edit(*opening);
  try {
    result.said = opening->PutBackStoredValues(file);
  } catch (const QuenbyError& error) {
    result.said << QStringLiteral("refused: ") + error.text();
  }
  result.document = opening->XMLVexoPanel().OwnerDocument().toBytes();
  TStoredValueCheck::SetElementLooks(true);
  return result;
}

// A file holding a fault of each kind (a name none of a setting's values has, a number beyond
// a limit or no number, a time of day that is none, an empty value, an octet of an address)
// and values the look must leave to the reads (one missing, one not written as numbers are)
// in every kind of element the look reads (devices, the panel's own settings, system events,
// zones, NAC zones and their notifications, annunciators, loops, IP receivers and accounts,
// dialer and account, connections, printer, off-premises defaults): the look vouches only for
// values the reads through the panel find sound, so both say the same lines and leave the same
// document, with the file's elements as the parse left them and with a name added since (after
// which the look knows no element's names from the parse).
TEST_F(StoredValueCheck, TheLookAndTheReadsThroughThePanelFindTheSameFaults) {
  ASSERT_TRUE(panel.SavePanel());
  const struct Row {
    const char* element;  // an XPath
    const char* attribute;
    const char* value;  // nullptr: the attribute taken out
    const char* said;   // in one line of both, where the row is a fault
  } rows[] = {
      {"(//Detector)[2]", "Sensitivity", "Bogus", "address 2: Sensitivity \"sgBogus\""},
      {"(//Detector)[3]", "Coder1", "100", "address 3: Coder \"100\" is not between 0 and 99"},
      {"(//Detector)[1]", "Latched", "", nullptr},
      {"(//Detector)[1]", "AltSensitivity", nullptr, nullptr},
      {"(//Module)[1]", "Coder4", "1000", "address 11: Coder4 \"1000\" is not between 0 and 99"},
      {"(//Module)[2]", "Coder2", "007", nullptr},
      {"(//Module)[3]", "Coder3", "abc", "address 13: Coder3 \"abc\""},
      {"/VexoPanel", "ACFailDelay", "99_Hours", "PANEL: AC Fail Delay \"sa99_Hours\""},
      {"/VexoPanel", "DayStart", "25:99", "PANEL: Day Start \"25:99\""},
      {"/VexoPanel", "NightStart", "7:30", "PANEL: Night Start \"7:30\""},
      {"/VexoPanel", "DSTStartHour", "24", "PANEL: DST Start Hour \"24\" is not between 0 and 23"},
      {"/VexoPanel", "IP", "192.168.1.300", "PANEL: IP4 \"300\" is not between 0 and 255"},
      {"(//SystemEvent)[5]", "Zone", "abc", ": Zone \"abc\""},
      {"(//Zones/Zone)[3]", "ZoneType", "Bogus", "Zone 3: Zone Type \"szBogus\""},
      {"(//Zones/Zone)[4]", "Coder4", "-5", "Zone 4: Coder4 \"-5\" is not between 0 and 99"},
      {"(//Annunciator)[2]", "AnnunciatorType", "Bogus",
       "Annunciator 2: Annunciator Type \"Bogus\""},
      {"(//IPAccount)[1]", "TCPIPPort", "80", "IP Account 1: TCP IP Port \"80\" is not between"},
      {"(//IPDialer)[2]", "HelloTime", "5", "IP Dialer 2: Hello Time \"5\" is not between"},
      {"//Dialer", "Mode", "Bogus", "TELCO DIALER: Dialer Type \"sdBogus\""},
      {"(//Account)[1]", "RetryTime", "99", "Account 1: Retry Time \"99\" is not between 1 and 45"},
      {"(//Loop)[2]", "LoopClass", "Bogus", "Loop 2: Loop Class \"Bogus\""},
      {"(//NACZone)[1]", "NACType", "Bogus", "NAC Zone 1: NAC Type \"ntBogus\""},
      {"(//NACZone)[1]/Events/Event[1]", "LCD", "Maybe", "NAC Zone 1: LCD \"Maybe\""},
      {"//OffPremisesDefault", "SwingerShutDown", "Bogus",
       "Off Premises Defaults: Swinger Shut Down \"Bogus\""},
      {"//ComPort", "Parity", "Bogus", "ComPort: Parity \"prBogus\""},
      {"//Printer", "PrinterType", "Bogus", "Printer: Printer Type \"ptBogus\""},
      {"//TCPIP", "TCPIPPort", "1", "TCPIP: TCP IP Port \"1\" is not between"},
      {"//Modem", "CallBackEnable", "Maybe", "Modem: CallBack Enable \"Maybe\""},
  };
  {
    pugi::xml_document text;
    ASSERT_TRUE(text.load_file(opened.file.toLocal8Bit().constData()));
    for (const Row& row : rows) {
      pugi::xml_node node = text.select_node(row.element).node();
      ASSERT_TRUE(node) << row.element;
      ASSERT_TRUE(node.attribute(row.attribute)) << row.element << " " << row.attribute;
      if (row.value)
        node.attribute(row.attribute).set_value(row.value);
      else
        node.remove_attribute(row.attribute);
    }
    ASSERT_TRUE(text.save_file(opened.file.toLocal8Bit().constData(), "  "));
  }
  // A name added through the tree after the parse: the document no longer tells which
  // elements hold the same names.
  const auto addName = [](TVexoPanel& opening) {
    TPropDevice* device = opening.GetDeviceByAddr(1, 2);
    ASSERT_TRUE(device && device->StoredValueElement());
    device->StoredValueElement()->node().append_attribute("Added").set_value("1");
  };
  for (const bool added : {false, true}) {
    SCOPED_TRACE(added ? "a name added since the parse" : "as parsed");
    std::function<void(TVexoPanel&)> edit;
    if (added) edit = addName;
    const CheckedOpen read = openAndCheck(opened.file, false, edit);
    const CheckedOpen looked = openAndCheck(opened.file, true, edit);
    EXPECT_EQ(looked.said.join('\n').toStdString(), read.said.join('\n').toStdString());
    EXPECT_TRUE(looked.document == read.document);
    for (const Row& row : rows) {
      if (!row.said) continue;
      EXPECT_EQ(read.said.filter(QString::fromLatin1(row.said)).size(), 1)
          << row.element << " " << row.attribute << "\n"
          << read.said.join('\n').toStdString();
    }
  }
}

}  // namespace
