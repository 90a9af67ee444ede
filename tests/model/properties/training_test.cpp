/*
 * Plays, edits and saves small training macros through a TTraining engine and compares what
 * happened with an expected text. writeMacro turns short command strings into an XML file in a
 * temporary home, the engine reads that file, and RecordedTraining appends a line to its log for
 * each event. The playback tests join that log with " | ", so a single comparison covers which
 * events fired, their arguments and their order. The editing tests look at the macro in memory
 * through the engine's accessors and use a playback to see what reached the disk.
 */
#include "model/properties/training.h"

#include <gtest/gtest.h>

#include <QFile>

#include "common/errortext.h"
#include "common/temphome.h"

namespace {

// A macro file of commands written as "Word:Control:param,param"; an empty part is left out.
QString writeMacro(const TempHome& home, const QStringList& commands,
                   const QString& name = QStringLiteral("Demo.MAC")) {
  QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Training>";
  for (const QString& command : commands) {
    // A part that is absent reads as empty through value(), so "B" alone gives a command with
    // neither control nor parameters, and "Delay::1500" splits into "Delay", "" and "1500": no
    // ControlName and one Param.
    const QStringList parts = command.split(u':');
    text += "<Command Name=\"" + parts.value(0).toLatin1() + "\"";
    if (!parts.value(1).isEmpty()) text += " ControlName=\"" + parts.value(1).toLatin1() + "\"";
    text += ">";
    // Splitting an empty text still yields one empty item, so without this check a command without
    // parameters would get one Param with an empty value.
    if (!parts.value(2).isEmpty())
      for (const QString& value : parts.value(2).split(u','))
        text += "<Param Name=\"p\" value=\"" + value.toLatin1() + "\"/>";
    text += "</Command>";
  }
  text += "</Training>";
  // Opening for writing truncates, so a second call with the same home and name replaces the
  // earlier macro. The text is flushed when the QFile goes out of scope, before the caller can
  // open the returned path.
  QFile file(home.file(name));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return file.fileName();
}

// An engine whose every event writes a line to `log`.
struct RecordedTraining {
  TTraining training;
  QStringList log;

  // The handlers capture this, so they are tied to the object they were made in: a copy would go
  // on logging into the original's list.
  RecordedTraining() {
    training.OnInitMacro = [this](TTraining&) { log << "init"; };
    training.OnExitMacro = [this](TTraining&) { log << "exit"; };
    training.OnStopMacro = [this](TTraining&) { log << "stop"; };
    training.OnCloseMacro = [this](TTraining&) { log << "close"; };
    training.OnNextCommand = [this](int n) { log << QString("next %1").arg(n); };
    training.OnBlinkCommand = [this](const QString& c, TLedShow show) {
      const char* shown = show == TLedShow::Blinking ? "blinking"
                          : show == TLedShow::Steady ? "steady"
                                                     : "off";
      log << QString("blink %1 %2").arg(c, shown);
    };
    training.OnDelayCommand = [this](int ms) { log << QString("delay %1").arg(ms); };
    training.OnDisplayLineCommand = [this](int line, const QString& s) {
      log << QString("line%1 %2").arg(line).arg(s);
    };
    training.OnPressButtonCommand = [this](const QString& c) { log << "press " + c; };
    training.OnPlaySoundFileCommand = [this](const QString& f, bool wait) {
      // The bool is formatted as a number, so a wait read from "TRUE" is logged as 1 and a false
      // one as 0.
      log << QString("sound %1 %2").arg(f).arg(wait);
    };
    training.OnNarrateCommand = [this](const QString& m, bool sync) {
      log << QString("narrate %1 %2").arg(m).arg(sync);
    };
    training.ProcessPendingMessages = [this] { log << "pending"; };
  }
};

QString commandWords(const TTraining& training) {
  QStringList words;
  for (int i = 0; i < training.CommandCount(); ++i) words << training.Command(i);
  return words.join(' ');
}

}  // namespace

TEST(Training, PlaysEachCommandWordWithItsParametersByPosition) {
  TempHome home;
  RecordedTraining t;
  t.training.ExecuteMacro(
      writeMacro(home, {"Blink:LedAlarm:true", "Blink:LedPower:Yes", "Blink:LedTrouble:oFF",
                        "Delay::1500",
                        "DisplayLine1:Line1:Hello", "DisplayLine2:Line2:World",
                        "PlaySoundFile::bell.wav,TRUE", "PressButton:Reset:Caption",
                        "Narrate::Welcome,False", "blink:LedAlarm:true", "Unknown::x"}),
      0);
  // Eleven commands give next 1 to next 10: the event carries the index of the command to come,
  // and none follows the last. Command words are case-sensitive while the flags are not: "oFF" is
  // understood, but the lower-case "blink" at index 9 plays nothing, like "Unknown", and both
  // still take their turn in the count.
  EXPECT_EQ(t.log.join(" | "),
            "init | blink LedAlarm blinking | next 1 | pending | blink LedPower steady | next 2 | "
            "pending | blink LedTrouble off | next 3 | pending | delay 1500 | next 4 | pending | "
            "line1 Hello | next 5 | pending | line2 World | next 6 | pending | sound bell.wav 1 | "
            "next 7 | pending | press Reset | next 8 | pending | narrate Welcome 0 | next 9 | "
            "pending | next 10 | pending | exit");
}

TEST(Training, StartsAndStops) {
  TempHome home;
  const QString five = writeMacro(home, {"Delay::0", "Delay::1", "Delay::2", "Delay::3", "Delay::4"});
  const struct {
    const char* what;
    QString file;
    int start;
    int stopInDelay;  // the command whose handler presses Stop; -1 none
    const char* log;
  } cases[] = {
      {"a stop during command 2 of 5 ends after it", five, 0, 2,
       "init | delay 0 | next 1 | pending | delay 1 | next 2 | pending | delay 2 | stop | next 3 "
       "| pending | exit"},
      {"starting at the last command", five, 4, -1, "init | delay 4 | exit"},
      {"a macro without commands fires nothing", writeMacro(home, {}, "Empty.MAC"), 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedTraining t;
    t.training.StopMacro();  // a stop before the playback does not count
    // Stopping an idle engine fires the stop event too, so its line has to go before the playback
    // is recorded.
    t.log.clear();
    t.training.OnDelayCommand = [&](int ms) {
      t.log << QString("delay %1").arg(ms);
      // The stop is logged at once, inside the handler, but the engine only acts on it between
      // commands: after delay 2 it still reports next 3 and pending, then exits without playing
      // delay 3.
      if (ms == c.stopInDelay) t.training.StopMacro();
    };
    t.training.ExecuteMacro(c.file, c.start);
    EXPECT_EQ(t.log.join(" | "), c.log);
  }
}

TEST(Training, AFailingCommandEndsThePlaybackAndStillFiresTheExit) {
  TempHome home;
  // The number in an index error is the position asked for: "bell.wav" is parameter 0 and the
  // missing wait flag is 1, and a start of 1 in a one-command macro gives the same text. In each
  // case init has already fired, so exit must follow it.
  const struct {
    const char* what;
    QStringList commands;
    int start;
    bool throwingHandler;
    const char* error;
    const char* log;
  } cases[] = {
      {"a missing parameter", {"Delay::5", "PlaySoundFile::bell.wav"}, 0, false,
       "List index out of bounds (1)", "init | delay 5 | next 1 | pending | exit"},
      {"a delay that is no number", {"Delay::soon"}, 0, false,
       "'soon' is not a valid integer value", "init | exit"},
      {"a start past the last command", {"Delay::5"}, 1, false, "List index out of bounds (1)",
       "init | exit"},
      {"a handler that fails", {"Delay::5", "PressButton:Reset"}, 0, true, "no such control",
       "init | delay 5 | next 1 | pending | exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedTraining t;
    if (c.throwingHandler)
      t.training.OnPressButtonCommand = [](const QString&) {
        throw QuenbyError(QStringLiteral("no such control"));
      };
    // The error has to reach the caller as well as end the playback, so both its text and the log
    // are checked.
    EXPECT_EQ(errorText([&] { t.training.ExecuteMacro(writeMacro(home, c.commands), c.start); }),
              c.error);
    EXPECT_EQ(t.log.join(" | "), c.log);
  }

  // With its event unassigned a command reads nothing, so a missing parameter is no error.
  RecordedTraining t;
  t.training.OnPlaySoundFileCommand = nullptr;
  t.training.ExecuteMacro(writeMacro(home, {"PlaySoundFile::bell.wav"}), 0);
  EXPECT_EQ(t.log.join(" | "), "init | exit");
}

TEST(Training, MoveCommand) {
  TempHome home;
  // The target is a position counted before the move, and the command lands in front of whatever
  // stood there. Moving 0 to 3 puts A before D, giving B C A D; moving 1 to 2 puts B before C,
  // where it already was; 4, the command count, appends at the end.
  const struct {
    int from, to;
    const char* order;
  } cases[] = {
      {0, 3, "B C A D"}, {3, 0, "D A B C"}, {1, 1, "A B C D"},
      {1, 2, "A B C D"}, {0, 4, "B C D A"}, {2, 1, "A C B D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    TTraining training;
    training.OpenMacro(writeMacro(home, {"A:LedA:1,2", "B", "C:LedC", "D::4"}));
    training.MoveCommand(c.from, c.to);
    EXPECT_EQ(commandWords(training), c.order);
    // The moved command keeps its control and its parameters in order.
    const int a = commandWords(training).split(' ').indexOf("A");
    EXPECT_EQ(training.ControlName(a), "LedA");
    ASSERT_EQ(training.ParamCount(a), 2);
    // Joining the two values checks their order as well: swapped parameters would read "21".
    EXPECT_EQ(training.ParamValue(a, 0) + training.ParamValue(a, 1), "12");
  }
}

TEST(Training, EditingAndSaving) {
  TempHome home;
  RecordedTraining t;
  TTraining& training = t.training;
  EXPECT_EQ(errorText([&] { training.CommandCount(); }), "No macro is open");

  const QString file = writeMacro(home, {"Narrate::Hello,True"});
  training.OpenMacro(file);
  EXPECT_EQ(training.MacroFileName(), file);

  // Adding does not save: a playback reads the file again and plays only what was saved.
  training.AddCommand(0, "PressButton", "");
  training.AddParam(0, "Caption", "Reset");
  EXPECT_EQ(training.ControlName(0), "");
  EXPECT_EQ(training.ParamName(0, 0), "Caption");
  // The playback replaces the commands in memory with those of the file, so the unsaved
  // PressButton is gone afterwards and Narrate is command 0 again, which the indexes below rely
  // on.
  training.ExecuteMacro(training.MacroFileName(), 0);
  EXPECT_EQ(t.log.join(" | "), "init | narrate Hello 1 | exit");

  // Changing a parameter's value saves the macro.
  training.AddCommand(1, "Delay", "");
  training.AddParam(1, "Delay (ms)", "1000");
  training.SaveMacro();
  // No SaveMacro follows, so "Bye" in the next playback can only have come from the file.
  training.SetParamValue(0, 0, "Bye");
  t.log.clear();
  training.ExecuteMacro(file, 0);
  EXPECT_EQ(t.log.join(" | "), "init | narrate Bye 1 | next 1 | pending | delay 1000 | exit");

  training.DeleteCommand(0);
  EXPECT_EQ(commandWords(training), "Delay");
  // With Narrate deleted, Delay has moved up to index 0, and its single parameter makes index 1
  // out of bounds.
  EXPECT_EQ(errorText([&] { training.ParamValue(0, 1); }), "List index out of bounds (1)");

  // Creating a macro that exists opens it as last saved: the deletion was not saved.
  training.CreateMacro(file);
  EXPECT_EQ(commandWords(training), "Narrate Delay");

  // A file that cannot be opened leaves the current macro in place.
  EXPECT_NE(errorText([&] { training.OpenMacro(home.file("missing.MAC")); }), "(no error)");
  EXPECT_EQ(training.MacroFileName(), file);

  // A new macro starts empty, and a playback of it fires nothing.
  const QString created = home.file("New.MAC");
  training.CreateMacro(created);
  EXPECT_EQ(training.MacroFileName(), created);
  EXPECT_EQ(training.CommandCount(), 0);
  t.log.clear();
  training.ExecuteMacro(created, 0);
  EXPECT_EQ(t.log.join(" | "), "");

  // With no playback running both calls still fire their events, and the log was empty up to here.
  training.StopMacro();
  training.CloseMacro();
  EXPECT_EQ(t.log.join(" | "), "stop | close");
}
