/*
 * Checks the connection settings and annunciators of a panel: the values a new document carries,
 * and what the getters do when an attribute is empty or missing. Each test writes a panel file
 * into its own temporary home and loads it from there. The element objects work on the loaded
 * document itself, so a read that adds an attribute can be seen through node() and is still there
 * after a save and reload.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexotestfiles.h"

using namespace vexodoc;

namespace {

// Goes through a real file, so that loading is tested along with the getters.
TXMLVexoPanelType openPanel(const TempHome& home, const QByteArray& xml) {
  return LoadVexoPanel(writeFile(home, "Panel.XML", xml));
}

}  // namespace

TEST(VexoPanelConnections, NewDocument) {
  TempHome home;
  const auto panel = openPanel(home, NewVexoPanelDocument("Lobby", "Tarn64").toLatin1());

  EXPECT_EQ(panel.Get_Modem().Get_CallBackEnable(), "no");
  EXPECT_EQ(panel.Get_Modem().Get_RefreshRate(), "10");
  EXPECT_EQ(panel.Get_TCPIP().Get_IP(), "192.168.1.3");
  EXPECT_EQ(panel.Get_TCPIP().Get_TCPIPPort(), "2505");
  EXPECT_EQ(panel.Get_TCPIP().Get_RefreshRate(), "3");
  const auto comPort = panel.Get_ComPort();
  EXPECT_EQ(comPort.Get_ComPortNumber(), "COM1");  // a value read takes any non-empty text
  EXPECT_EQ(comPort.Get_Baud(), "115200");
  EXPECT_EQ(comPort.Get_Parity(), "None");
  EXPECT_EQ(comPort.Get_StopBits(), "1");
  EXPECT_EQ(panel.Get_Printer().Get_PrinterType(), "Unsupervised");
  EXPECT_EQ(panel.Get_Printer().Get_BytePool(), QString(96, '0'));

  const auto annunciators = panel.Get_Annunciators();
  ASSERT_EQ(annunciators.Count(), 8);
  // List positions count from 0 and the stored numbers from 1: position 0 holds "01" and position
  // 7 holds "08". The fixed leading zero in the pattern suits numbers below 10 only.
  for (int n = 0; n < 8; ++n) {
    const auto annunciator = annunciators.Get_Annunciator(n);
    EXPECT_EQ(annunciator.Get_Number(), QString("0%1").arg(n + 1));
    EXPECT_EQ(annunciator.Get_LabelLine1(), QString("Annunciator %1").arg(n + 1));
    EXPECT_EQ(annunciator.Get_AnnunciatorType(), "Off");
    EXPECT_EQ(annunciator.Get_LCRAClass(), "B");
    EXPECT_EQ(annunciator.Get_Expanders(), "0");
    EXPECT_EQ(annunciator.Get_LabelLine2(), "");
  }
  // With eight items the last valid position is 7, so 8 is the first one refused.
  EXPECT_EQ(errorText([&] { annunciators.Get_Annunciator(8); }), "List index out of bounds (8)");
}

// Value reads fail on an empty or missing attribute and leave it behind; the text reads,
// the parity and both byte pools among them, give "".
TEST(VexoPanelConnections, ReadModes) {
  TempHome home;
  // Modem, TCPIP and Printer are absent here, yet their getters must still give elements that can
  // be read. Baud and Parity stand for the empty attribute, the others for the missing one.
  const auto panel = openPanel(
      home, R"(<VexoPanel><ComPort Baud="" Parity=""/><Annunciators><Annunciator/></Annunciators>)"
            R"(</VexoPanel>)");
  const auto modem = panel.Get_Modem();
  const auto tcpip = panel.Get_TCPIP();
  const auto comPort = panel.Get_ComPort();
  const auto printer = panel.Get_Printer();
  const auto annunciator = panel.Get_Annunciators().Get_Annunciator(0);

  // The element is kept as its base type, so that different kinds fit in one table. The lambdas
  // capture the locals above by reference and must not outlive them.
  const struct {
    const char* name;
    XmlElement element;
    std::function<QString()> read;
  } failing[] = {
      {"RefreshRate", modem, [&] { return modem.Get_RefreshRate(); }},
      {"TCPIPPort", tcpip, [&] { return tcpip.Get_TCPIPPort(); }},
      {"RefreshRate", tcpip, [&] { return tcpip.Get_RefreshRate(); }},
      {"ComPortNumber", comPort, [&] { return comPort.Get_ComPortNumber(); }},
      {"Baud", comPort, [&] { return comPort.Get_Baud(); }},
      {"DataBits", comPort, [&] { return comPort.Get_DataBits(); }},
      {"StopBits", comPort, [&] { return comPort.Get_StopBits(); }},
      {"RefreshRate", comPort, [&] { return comPort.Get_RefreshRate(); }},
      {"Number", annunciator, [&] { return annunciator.Get_Number(); }},
      {"Expanders", annunciator, [&] { return annunciator.Get_Expanders(); }},
  };
  for (const auto& c : failing) {
    // The read has to come before the look at the attribute: except for Baud, which the document
    // holds as empty, the attribute exists only because the failed read added it.
    EXPECT_EQ(errorText(c.read), "Could not convert variant of type (Null) into type (String)")
        << c.name;
    EXPECT_TRUE(c.element.node().attribute(c.name)) << c.name;
  }

  const std::function<QString()> lenient[] = {
      [&] { return modem.Get_PhoneNumber(); },
      [&] { return modem.Get_CallBackNumber(); },
      [&] { return tcpip.Get_IP(); },
      [&] { return comPort.Get_Parity(); },
      [&] { return printer.Get_PrinterType(); },
      [&] { return printer.Get_BytePool(); },
      [&] { return annunciator.Get_LCRAClass(); },
      [&] { return annunciator.Get_BytePool(); },
  };
  // The first pass shows that no read throws, the second that each gives "" when repeated.
  for (const auto& read : lenient) EXPECT_EQ(errorText(read), "(no error)");
  for (const auto& read : lenient) EXPECT_EQ(read(), "");

  // A value set after a failed read must replace the empty text that the read met or left.
  comPort.Set_Baud("9600");
  annunciator.Set_Expanders("2");
  const auto again = LoadVexoPanel(saved(panel));
  EXPECT_EQ(again.Get_ComPort().Get_Baud(), "9600");
  EXPECT_EQ(again.Get_Annunciators().Get_Annunciator(0).Get_Expanders(), "2");
  // Number was never in the source document; the failed read above added it, and saving keeps it.
  EXPECT_TRUE(again.Get_Annunciators().Get_Annunciator(0).node().attribute("Number"));
}
