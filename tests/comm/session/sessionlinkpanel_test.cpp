// The values the links read of the expected panel: taken from its property objects, and none
// while no panel is behind the link.
#include <gtest/gtest.h>

#include "comm/session/sessionfakes.h"
#include "comm/session/sessionlinkpanel.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"

TEST(SessionLinkPanel, HandsTheLinksThePanelsSettingsAsValues) {
  SessionPanels panels(TPanelType::Pelm500);
  TVexoPanel* panel = panels.expected();
  panel->PropPanel()->setPassword("2468");
  panel->PropPanel()->setConnection_Type(TConnectionType::ctTcpIp);
  panel->PropComPort()->setCom_Port_Number(TComPort::COM3);
  TPropTCPIP* tcp = panel->PropTCPIP();
  tcp->setIP1(10);
  tcp->setIP2(0);
  tcp->setIP3(12);
  tcp->setIP4(5);
  tcp->setTCP_IP_Port(3001);
  // The dialer comes as a pointer, so a null one has to end the test here, before the next line
  // dereferences it.
  ASSERT_NE(panel->PropCUDialer(), nullptr);
  panel->PropCUDialer()->setPhone_Number("5551234");

  SessionLinkPanel link;
  // The link gets a plain pointer to a panel reached through panels, which is declared first and
  // so destroyed after the link.
  link.SetPanel(panel);
  EXPECT_EQ(link.Password(), "2468");
  EXPECT_EQ(link.ConnectionType(), TConnectionType::ctTcpIp);
  EXPECT_EQ(link.ComPortNumber(), 3) << "COM3 is port number 3";
  EXPECT_EQ(link.TcpAddress(), QString("10.0.12.5"));
  EXPECT_EQ(link.TcpPort(), 3001);
  EXPECT_EQ(link.PhoneNumber(), "5551234");
  EXPECT_EQ(link.Panel_Type(), static_cast<int>(TPanelType::Pelm500));
}

TEST(SessionLinkPanel, WithoutAPanelHandsNothing) {
  // SetPanel is not called, so each getter has to answer without a panel to read.
  SessionLinkPanel link;
  // Password and phone number fall back to empty text, while the connection type, ports and
  // address are optionals left unset.
  EXPECT_EQ(link.Password(), "");
  EXPECT_FALSE(link.ConnectionType().has_value());
  EXPECT_FALSE(link.ComPortNumber().has_value());
  EXPECT_FALSE(link.TcpAddress().has_value());
  EXPECT_FALSE(link.TcpPort().has_value());
  EXPECT_EQ(link.PhoneNumber(), "");
  // The type is a plain int, so -1 stands for no panel.
  EXPECT_EQ(link.Panel_Type(), -1);
}
