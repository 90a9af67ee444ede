#pragma once

#include "model/properties/vexo/numberedrelay.h"

// The general settings of a Brell panel. The Korr panel's settings extend it.
class TPropPanel : public TPropBase {
 public:
  explicit TPropPanel(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropPanel, TPropBase,
      (TPanelType, Model),
      (QString, Panel_Name),
      (QString, Version),
      (QString, Dialer_Version),
      (QString, Revision_Level),
      (TCountry, Marketplace),
      (TNoYes, Daylight_Saving_Time),
      (TAutoSignalSilence, Auto_Signal_Silence),
      (TNoYes, Aux_Power_Reset),
      (QString, Start_Date),
      (QString, Last_Modified),
      (TResetInhibit, Reset_Inhibit),
      // Pass codes travel in plain text; the owner enciphers them for the document.
      (QString, Passcode),
      (QString, Old_Passcode),
      // Which dialer the panel uses: its own or an attached Korr-type dialer.
      (TDialerModel, Dialer_Model))
  // clang-format on
  QUENBY_DECLARES_META(TPropPanel)
};

// The contact person and address of a panel's site (every panel family has one).
class TPropPanelContact : public TPropBase {
 public:
  explicit TPropPanelContact(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropPanelContact, TPropBase,
      (QString, Contact_Name),
      (QString, Address_Line_1),
      (QString, Address_Line_2),
      (QString, City),
      (QString, State),
      (QString, Postal_Code),
      (TCountry, Country),
      (QString, Phone),
      (QString, Fax),
      (QString, E_Mail_Address),
      (QString, Comment))
  // clang-format on
  QUENBY_DECLARES_META(TPropPanelContact)
};

// The two lines of the panel's display. Both are relayed with the line number LCDNum; every
// stored line, also one the owner answered on a read, is told to OnUpdateLCD.
class TPropBanner : public TPropBase {
 public:
  explicit TPropBanner(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropBanner, TPropBase,
      (QString, Line_1, custom),
      (QString, Line_2, custom))
  // clang-format on
  QUENBY_DECLARES_META(TPropBanner)
  QUENBY_NUMBERED_RELAY(LCDNum, OnGetLCD, TGetLCDProperty, OnSetLCD, TSetLCDProperty)

  using TOnUpdateLCD = std::function<void(int lcdNum, const QString& message)>;
  TOnUpdateLCD OnUpdateLCD;

 private:
  QString readLine(int line, const QString& name, const QString& field);
  void writeLine(int line, const QString& name, QString& field, const QString& value);
};

// The banner of the Korr family: only its help topics differ.
class TPropKorrBanner : public TPropBanner {
 public:
  explicit TPropKorrBanner(QObject* owner = nullptr);
};
