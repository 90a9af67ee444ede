#pragma once

// What the user logged on may do, held where the data changes rather than only where a window
// offers it: a property object refuses a change of a value while the user may not change
// values, the project's and the panels' saves then write nothing of his, and no session with a
// panel opens for a user who may not communicate. The window that logs the user on says which;
// until it does (and in every program without a logon) everything is allowed.
//
// Where the line between a user's change and the program's own record is drawn is said here,
// once: TProgramRecord lists every write that is the program's record and no user's change.
// Such a write goes in for every user while a ProgramRecord of its kind lives around it; any
// other write to a held value is the user's change, refused for a user who may not change
// values. The refusal is said where the user made the change (THeldChangeRefused, propbase.h,
// is what a write by name raises then): a window catches it, says it in words and shows the
// stored value again; it never leaves an event handler.
//
// One user's change stays a user's change and is still granted to a user who may not change
// values otherwise: the device loop group boxes of the addressable Devices tab (class,
// mapping, fast group range), which are the Operator's as much as an Editor's. A LoopGroupChange
// lives around it; it goes in only for a user who may use those boxes.

#include <QString>

// The program's own records: what goes in whoever is logged on.
enum class TProgramRecord {
  // What the panel reported while an operation with it runs: a read, the versions and status
  // every command brings, the uploads of status, history, mapping and diagnostics, and what
  // the end of an operation keeps of them.
  PanelReport,
  // A conventional command that failed puts back what the panel reported at its start (its
  // versions and remote modules): the project holds again what it held before the command.
  FailedCommandPutBack,
  // What a write to an addressable panel sets in the project as it is sent: the mapping
  // results and short addresses sent, and the panel's own TCP/IP address and level 2 password,
  // which become those the program connects and logs on with (the panel answers with them).
  WriteToPanel,
  // The read copy of an addressable panel takes the project's contact, modem call-back and
  // TCP/IP settings, so that it and every report built on it are the same whoever read.
  ReadCopySettings,
  // A page sets itself up as it shows, keeping what it offers in step with the panel: a NAC
  // that is another's class-A return drives no outputs, a panel that finds its devices itself
  // maps no loop.
  PageSetUp,
  // A panel being opened sets itself up: its objects and their defaults, its name kept as its
  // file's, the data upgrade of an earlier version, the catalogue's settings of its devices and
  // the values its settings cannot take put back.
  OpeningPanel,
};

class TUserHold {
 public:
  // Set by the window after each logon, and back to everything allowed when it closes.
  static void Set(bool mayChangeValues, bool mayCommunicate, bool mayUseLoopGroups = false);
  static void Release() { Set(true, true, true); }

  // Whether a value may change now: the user may change values, a program record goes in, or a
  // loop group change of a user who may make it.
  static bool ValuesMayChange();
  static bool MayCommunicate();
  static bool MayChangeValues();
  static bool MayUseLoopGroups();
  // How many changes the rights refused in this run (a window's walk counts them), and the
  // refusal of one, noted by the value that refused it.
  static int Refusals();
  static void NoteRefusal();

  // Whether a record of this kind is written by the saves of a user who may not change values:
  // what the panel reported, a failed command's put-back and what a write sets are kept in the
  // panel's file; the read copy's own file is written anyway; what opening or showing sets up is
  // set up again every time, and the file keeps what it holds until a user who may change
  // values saves it.
  static constexpr bool SavedForHeldUser(TProgramRecord kind) {
    return kind == TProgramRecord::PanelReport || kind == TProgramRecord::FailedCommandPutBack ||
           kind == TProgramRecord::WriteToPanel;
  }

  // Whether a save may write the project's file (Project.XML): only what the user may change
  // is in it, and what the panel reported.
  static bool ProjectSaveMayWrite();
  // Whether a save may write a panel's own file (path), the project's ".XML" and ".EXT" files
  // of a panel: when the user may change values, or records that the held user's saves keep
  // went into that panel in this logon (an operation's records are saved at its end or at the
  // next node selected). Files of the panel's answers (the read panel and the like) are always
  // written.
  static bool PanelSaveMayWrite(const QString& path);

  // While one lives, values of that kind go in whoever is logged on. `panelFile`, the panel
  // file (.XML) they go into, is then written by the saves of a held user when the kind is one
  // they keep. They nest.
  class ProgramRecord {
   public:
    explicit ProgramRecord(TProgramRecord kind, const QString& panelFile = {});
    ~ProgramRecord();
    ProgramRecord(const ProgramRecord&) = delete;
    ProgramRecord& operator=(const ProgramRecord&) = delete;

   private:
    TProgramRecord kind_;
  };

  // The two records most often taken, by their old names.
  class RecordingPanelReport : public ProgramRecord {
   public:
    explicit RecordingPanelReport(const QString& panelFile = {})
        : ProgramRecord(TProgramRecord::PanelReport, panelFile) {}
  };
  class OpeningPanel : public ProgramRecord {
   public:
    OpeningPanel() : ProgramRecord(TProgramRecord::OpeningPanel) {}
  };

  // While one lives, a change of a device loop group box goes in for a user who may use those
  // boxes, and the panel's file (`panelFile`) is then written by his saves.
  class LoopGroupChange {
   public:
    explicit LoopGroupChange(const QString& panelFile);
    ~LoopGroupChange();
    LoopGroupChange(const LoopGroupChange&) = delete;
    LoopGroupChange& operator=(const LoopGroupChange&) = delete;

   private:
    bool granted_;
  };
};
