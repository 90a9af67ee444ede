#pragma once

// What the user logged on may do, held where the data changes rather than only where a window
// offers it: a property object refuses a change of a value while the user may not change
// values, the project's and the panels' saves then write nothing, and no session with a panel
// opens for a user who may not communicate. The window that logs the user on says which; until
// it does (and in every program without a logon) everything is allowed.
//
// What a user who may not change values still must record, the panel's own answers while an
// operation reads them, goes through one door: a RecordingPanelReport living while it is taken.

#include <QString>

class TUserHold {
 public:
  // Set by the window after each logon, and back to everything allowed when it closes.
  static void Set(bool mayChangeValues, bool mayCommunicate);
  static void Release() { Set(true, true); }

  // Whether a value may change now: the user may change values, the panel's answers are being
  // recorded, or a panel being opened sets itself up.
  static bool ValuesMayChange();
  static bool MayCommunicate();

  // Whether a save may write the project's file (Project.XML): only what the user may change
  // is in it.
  static bool ProjectSaveMayWrite();
  // Whether a save may write a panel's own file (path), the project's ".XML" and ".EXT" files
  // of a panel: when the user may change values, or the panel's answers were recorded in this
  // logon (an operation's records, the versions and the address a session or a write keeps,
  // are saved at its end or at the next node selected; which panel they went to is not told
  // apart). Files of the panel's answers (the read panel and the like) are always written.
  static bool PanelSaveMayWrite(const QString& path);

  // While one lives, the values and the saves record what the panel reported, whoever is
  // logged on. They nest.
  class RecordingPanelReport {
   public:
    RecordingPanelReport();
    ~RecordingPanelReport();
    RecordingPanelReport(const RecordingPanelReport&) = delete;
    RecordingPanelReport& operator=(const RecordingPanelReport&) = delete;
  };

  // While one lives, a panel being opened sets itself up (its objects and their defaults, its
  // name kept as its file's): the program's own doing, which no user's rights hold. What it
  // sets is written by a later save only where the user may save.
  class OpeningPanel {
   public:
    OpeningPanel();
    ~OpeningPanel();
    OpeningPanel(const OpeningPanel&) = delete;
    OpeningPanel& operator=(const OpeningPanel&) = delete;
  };
};
