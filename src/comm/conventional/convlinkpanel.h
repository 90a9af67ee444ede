#pragma once

// What the conventional link needs of the panel document it serves, of the program's one
// status model of a conventional panel, and of the memory-map coders of the panel block.
// The panel layer and the memory maps provide them; the link owns none of them.

#include <QByteArray>
#include <QString>

#include "foundation/types.h"

class TPropPanel;
class TPropStatusPanel;
class TPropStatusSystem;
class TPropStatusIDC;
class TPropStatusNAC;

class ConvLinkPanel {
 public:
  // Which family the document belongs to: a Brell document, a Korr document, or neither
  // (the link then sends nothing for a read or write of the panel or its history).
  enum class Family { Brell, Korr, Other };

  virtual ~ConvLinkPanel() = default;
  virtual Family PanelFamily() = 0;
  virtual QString GetPanelName() = 0;
  virtual TPanelType Panel_Type() = 0;
  // The number of IDC zones of the panel (at most 10).
  virtual int GetNumIDCZones() = 0;
  // The number the panel is dialled at: the Phone_Number of the dialer the panel reports
  // through (a Brell panel's attached Korr-kind dialer when its Dialer_Model says so).
  // A document without a dialer has none.
  virtual QString PhoneNumber() { return {}; }
  // The PANEL property object (a Korr panel's is a TPropKorrPanel); nullptr for neither family.
  virtual TPropPanel* PropPanel() = 0;
  // Binds the status file `fileName` (written from its template when missing) to the status
  // model; saves it when its file exists.
  virtual bool NewStatus(const QString& fileName) = 0;
  virtual bool SaveStatus() = 0;
  virtual bool SavePanel() = 0;
  // The file the document is saved to; empty when it has none.
  virtual QString DocumentFileName() { return {}; }
  // Switches the update events of the document's property objects on or off.
  virtual void EnableUpdate(bool aEnable) = 0;
};

// The status model: a panel part, a system part, IDC parts 1 to 10 and NAC parts 1 to 4,
// all bound to the status document that NewStatus last bound.
class ConvLinkStatus {
 public:
  virtual ~ConvLinkStatus() = default;
  virtual TPropStatusPanel* Panel() = 0;
  virtual TPropStatusSystem* System() = 0;
  virtual TPropStatusIDC* GetStatusIDC(int ZoneNum) = 0;
  virtual TPropStatusNAC* GetStatusNAC(int ZoneNum) = 0;
};

class TCommunication;

// The coders of the memory blocks and the chains that follow the panel block: the bytes of
// the panel block written at address 0, its decoding after a read, the two module bytes that
// follow it, and the dialer chains that a write or a read of panel and dialer go on with.
class ConvMemoryMap {
 public:
  virtual ~ConvMemoryMap() = default;
  // The panel block of the document (35 bytes for a Brell document, 47 for a Korr document).
  virtual QByteArray PanelBlock(ConvLinkPanel& panel) = 0;
  // Decodes a read panel block (without its module bytes) into the document; false when
  // something read could not be stored (it is then left as it was).
  virtual bool DecodePanelBlock(ConvLinkPanel& panel, const QByteArray& block) = 0;
  // Stores the two module bytes that follow the panel block in a write or read reply.
  virtual void DecodeModuleBytes(ConvLinkPanel& panel, quint8 first, quint8 second) = 0;
  // Starts the dialer write chain at account 1, the dialer read chain at account 1, and the
  // access code write; each sends its first request through the link.
  virtual void StartDialerWrite(TCommunication& link) = 0;
  virtual void StartDialerRead(TCommunication& link) = 0;
  virtual void ChangeAccessCode(TCommunication& link) = 0;
  // Handles the reply of a dialer or access-code request: reply selector 4 (access code),
  // 6 to 9, 16, 48, 66 to 70, 80, 112 and 148 to 153 (dialer blocks).
  virtual void HandleReply(TCommunication& link, quint8 command) = 0;
};
